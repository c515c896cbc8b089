#pragma once
// After a write to the data directory (the save, the key-value store) has succeeded: makes it
// last where the file system needs telling. On the desktop the kernel has it already and this
// does nothing; in a browser the files live in memory, and this asks the page to copy them to its
// database (web/page.js), one copy at a time, so that a closed tab loses nothing written.
namespace engine {

void PersistDataDir();

}  // namespace engine
