/*
 * Forks helper processes and feeds them jobs over a pair of pipes each, every message sent as its
 * length followed by its bytes. The parent hands one job at a time to each idle helper and polls
 * the busy ones for answers. A helper loops on its input pipe until that closes, so closing the
 * parent's ends is what shuts the helpers down.
 */
#include "Pool.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace solve {

namespace {

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// A pipe may give fewer bytes than asked for, so this reads on until all n are in. End of file
// counts as failure, even partway through a message.
bool ReadAll(int fd, char* p, size_t n) {
  while (n > 0) {
    const ssize_t k = ::read(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

bool Send(int fd, const std::string& s) {
  const uint64_t n = s.size();
  return WriteAll(fd, reinterpret_cast<const char*>(&n), sizeof n) &&
         WriteAll(fd, s.data(), s.size());
}

bool Receive(int fd, std::string* s) {
  uint64_t n = 0;
  if (!ReadAll(fd, reinterpret_cast<char*>(&n), sizeof n)) return false;
  s->assign(n, '\0');
  return n == 0 || ReadAll(fd, s->data(), n);
}

[[noreturn]] void Serve(int in, int out,
                        const std::function<std::string(const std::string&)>& work) {
  std::string job;
  while (Receive(in, &job)) {
    std::string answer;
    // An exception from the work becomes an "error " answer, so the helper lives on and Run throws
    // in the parent.
    try {
      answer = "ok " + work(job);
    } catch (const std::exception& e) {
      answer = std::string("error ") + e.what();
    }
    if (!Send(out, answer)) break;
  }
  std::fflush(nullptr);
  ::_exit(0);
}

}  // namespace

Pool::Pool(int workers, std::function<std::string(const std::string&)> work) {
  // Output still buffered at the fork would be copied into each child and printed again by the
  // flush in Serve.
  std::fflush(nullptr);
  for (int i = 0; i < workers; ++i) {
    int down[2], up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0) throw std::runtime_error("cannot make a pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start a helper process");
    if (pid == 0) {
      ::close(down[1]);
      ::close(up[0]);
      // The child inherits the parent's ends of the earlier helpers' pipes. Left open here, they
      // would keep those helpers from seeing end of file when the parent closes its own.
      for (const Worker& w : workers_) {
        ::close(w.toWorker);
        ::close(w.fromWorker);
      }
      Serve(down[0], up[1], work);
    }
    ::close(down[0]);
    ::close(up[1]);
    workers_.push_back({pid, down[1], up[0]});
  }
}

Pool::~Pool() {
  // All pipes are closed before the first wait, as a helper leaves its loop only at end of file.
  for (Worker& w : workers_) {
    ::close(w.toWorker);
    ::close(w.fromWorker);
  }
  for (Worker& w : workers_) {
    int status = 0;
    ::waitpid(w.pid, &status, 0);
  }
}

std::vector<std::string> Pool::Run(const std::vector<std::string>& jobs) {
  std::vector<std::string> answers(jobs.size());
  // The index of the job each helper has, or -1 when idle. With 3 jobs and 2 helpers, jobs 0 and 1
  // go out at once and job 2 to whichever answers first.
  std::vector<int> busyWith(workers_.size(), -1);
  size_t next = 0, done = 0;
  while (done < jobs.size()) {
    for (size_t w = 0; w < workers_.size() && next < jobs.size(); ++w) {
      if (busyWith[w] >= 0) continue;
      if (!Send(workers_[w].toWorker, jobs[next])) throw std::runtime_error("a helper has died");
      busyWith[w] = static_cast<int>(next++);
    }
    std::vector<pollfd> fds;
    std::vector<size_t> who;
    for (size_t w = 0; w < workers_.size(); ++w) {
      if (busyWith[w] < 0) continue;
      fds.push_back({workers_[w].fromWorker, POLLIN, 0});
      who.push_back(w);
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("cannot wait for the helpers");
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const size_t w = who[i];
      std::string answer;
      if (!Receive(workers_[w].fromWorker, &answer)) throw std::runtime_error("a helper has died");
      if (answer.rfind("ok ", 0) != 0) throw std::runtime_error("a helper failed: " + answer);
      answers[static_cast<size_t>(busyWith[w])] = answer.substr(3);
      busyWith[w] = -1;
      ++done;
    }
  }
  return answers;
}

}  // namespace solve
