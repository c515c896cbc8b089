// A full disk for the tests, without root or a file system of its own: preloaded into a run of the
// game (LD_PRELOAD=libfp_full_disk.so), it gives every write that would need space the files under
// one directory do not have yet the answer a full file system gives, ENOSPC, while a flag file
// exists. The game's own code and SQLite's run unchanged and meet the failure where the kernel
// would hand it to them.
//
//   FROSTPEAK_FULL_DISK=DIR        the directory whose files (at any depth) are on the full disk
//   FROSTPEAK_FULL_DISK_FLAG=FILE  the disk is full while FILE exists (unset: always)
//
// What a full file system still allows is allowed: opening and creating empty files, renaming,
// removing, and writing over bytes a file already has a block for (up to its size rounded up to
// the block, outside its holes). A write that reaches past that writes the part that fits, as the
// kernel does. posix_fallocate and fallocate are refused outright.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr off_t kBlock = 4096;

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using WritevFn = ssize_t (*)(int, const struct iovec*, int);
using FallocateFn = int (*)(int, int, off_t, off_t);
using PosixFallocateFn = int (*)(int, off_t, off_t);

template <class Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// The directory as the kernel names it (with a trailing slash), or "" when none is set.
const char* FullDirectory() {
  static char dir[PATH_MAX + 2];
  static bool done = false;
  if (!done) {
    done = true;
    const char* given = getenv("FROSTPEAK_FULL_DISK");
    if (given != nullptr && realpath(given, dir) != nullptr) strcat(dir, "/");
  }
  return dir;
}

bool Full() {
  const char* flag = getenv("FROSTPEAK_FULL_DISK_FLAG");
  struct stat st;
  return flag == nullptr || stat(flag, &st) == 0;
}

bool OnTheFullDisk(int fd) {
  const char* dir = FullDirectory();
  if (dir[0] == '\0') return false;
  char link[64], path[PATH_MAX + 1];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, PATH_MAX);
  if (n <= 0) return false;
  path[n] = '\0';
  struct stat st;
  return strncmp(path, dir, strlen(dir)) == 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// How many of `size` bytes written at `offset` fit in the blocks the file has; size when the disk
// is not full for it.
size_t Fits(int fd, off_t offset, size_t size) {
  if (size == 0 || !OnTheFullDisk(fd) || !Full()) return size;
  struct stat st;
  if (fstat(fd, &st) != 0) return size;
  off_t room = (st.st_size + kBlock - 1) / kBlock * kBlock;
  if (offset < st.st_size) {
    // The first hole at or after the offset (the file's end counts as one); the file's offset is
    // put back, as lseek moves it.
    const off_t kept = lseek(fd, 0, SEEK_CUR);
    const off_t hole = lseek(fd, offset, SEEK_HOLE);
    if (kept >= 0) lseek(fd, kept, SEEK_SET);
    if (hole >= 0 && hole < st.st_size) room = hole;
  }
  if (offset >= room) return 0;
  const off_t left = room - offset;
  return static_cast<off_t>(size) < left ? size : static_cast<size_t>(left);
}

off_t WriteOffset(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  struct stat st;
  if (flags >= 0 && (flags & O_APPEND) != 0 && fstat(fd, &st) == 0) return st.st_size;
  return lseek(fd, 0, SEEK_CUR);
}

ssize_t NoSpace() {
  errno = ENOSPC;
  return -1;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
  static const WriteFn next = Next<WriteFn>("write");
  const off_t at = WriteOffset(fd);
  const size_t fits = at < 0 ? size : Fits(fd, at, size);
  if (fits == 0 && size != 0) return NoSpace();
  return next(fd, data, fits);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static const PwriteFn next = Next<PwriteFn>("pwrite");
  const size_t fits = Fits(fd, offset, size);
  if (fits == 0 && size != 0) return NoSpace();
  return next(fd, data, fits, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  static const PwriteFn next = Next<PwriteFn>("pwrite64");
  const size_t fits = Fits(fd, offset, size);
  if (fits == 0 && size != 0) return NoSpace();
  return next(fd, data, fits, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  static const WritevFn next = Next<WritevFn>("writev");
  size_t size = 0;
  for (int i = 0; i < count; ++i) size += parts[i].iov_len;
  const off_t at = WriteOffset(fd);
  if (at >= 0 && Fits(fd, at, size) < size) return NoSpace();
  return next(fd, parts, count);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
  static const FallocateFn next = Next<FallocateFn>("fallocate");
  if (OnTheFullDisk(fd) && Full()) return static_cast<int>(NoSpace());
  return next(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off_t offset, off_t length) {
  static const FallocateFn next = Next<FallocateFn>("fallocate64");
  if (OnTheFullDisk(fd) && Full()) return static_cast<int>(NoSpace());
  return next(fd, mode, offset, length);
}

int posix_fallocate(int fd, off_t offset, off_t length) {
  static const PosixFallocateFn next = Next<PosixFallocateFn>("posix_fallocate");
  if (OnTheFullDisk(fd) && Full()) return ENOSPC;
  return next(fd, offset, length);
}

int posix_fallocate64(int fd, off_t offset, off_t length) {
  static const PosixFallocateFn next = Next<PosixFallocateFn>("posix_fallocate64");
  if (OnTheFullDisk(fd) && Full()) return ENOSPC;
  return next(fd, offset, length);
}

}  // extern "C"
