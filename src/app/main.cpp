// Placeholder entry point until the app's command line lands.
int main() {
  return 0;
}
