// The version the app reports.
namespace app {
const char* Version() {
  return "0.1";
}
}  // namespace app
