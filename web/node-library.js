// Descriptor duplication for the web build's programs under node (the tests, the golden run), which
// see the machine's files through NODERAWFS. Emscripten 3.1.6's own dup opens the stream's path
// again, and the standard streams have no path, so dup(1) fails; its dup2 closes the node file
// under the target descriptor, so redirecting stdout to a file (gtest's CaptureStdout) closes
// node's own stdout for good: what the program prints afterwards goes to the captured file, which
// is then removed, and node's descriptor 1 is free to be handed to the next file the program opens.
// Here a duplicate shares its original's node file, offset included, as POSIX descriptors do, and
// the node file closes with the last descriptor that refers to it.
mergeInto(LibraryManager.library, {
  $BladewayDescriptors__deps: ["$FS"],
  $BladewayDescriptors: {
    // Makes `fd` refer to the file `old` refers to.
    share: function (old, fd) {
      if (!old.shared) {
        var shared = { refs: 1, position: old.position };
        old.shared = shared;
        Object.defineProperty(old, "position", {
          get: function () { return shared.position; },
          set: function (p) { shared.position = p; },
          enumerable: true,
          configurable: true,
        });
      }
      old.shared.refs++;
      var copy = Object.create(Object.getPrototypeOf(old));
      for (var key in old) if (key != "position") copy[key] = old[key];
      var same = old.shared;
      Object.defineProperty(copy, "position", {
        get: function () { return same.position; },
        set: function (p) { same.position = p; },
        enumerable: true,
        configurable: true,
      });
      copy.fd = fd;
      FS.streams[fd] = copy;
      return fd;
    },
    // Closes one descriptor; the file closes with the last one.
    close: function (stream) {
      if (stream.shared && stream.shared.refs > 1) {
        stream.shared.refs--;
        FS.closeStream(stream.fd);
        stream.fd = null;
        return;
      }
      FS.close(stream);
    },
    // A file system error's errno; anything else is a fault of the program and goes on up.
    errno: function (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    },
  },

  __syscall_dup__deps: ["$BladewayDescriptors", "$SYSCALLS"],
  __syscall_dup__sig: "ii",
  __syscall_dup: function (fd) {
    try {
      return BladewayDescriptors.share(SYSCALLS.getStreamFromFD(fd), FS.nextfd());
    } catch (e) {
      return -BladewayDescriptors.errno(e);
    }
  },

  __syscall_dup3__deps: ["$BladewayDescriptors", "$SYSCALLS"],
  __syscall_dup3__sig: "iiii",
  __syscall_dup3: function (fd, target, flags) {
    try {
      var old = SYSCALLS.getStreamFromFD(fd);
      if (old.fd === target || flags) return -{{{ cDefine("EINVAL") }}};
      if (target < 0 || target >= FS.MAX_OPEN_FDS) return -{{{ cDefine("EBADF") }}};
      var open = FS.getStream(target);
      if (open) BladewayDescriptors.close(open);
      return BladewayDescriptors.share(old, target);
    } catch (e) {
      return -BladewayDescriptors.errno(e);
    }
  },

  fd_close__deps: ["$BladewayDescriptors", "$SYSCALLS"],
  fd_close__sig: "ii",
  fd_close: function (fd) {
    try {
      BladewayDescriptors.close(SYSCALLS.getStreamFromFD(fd));
      return 0;
    } catch (e) {
      return BladewayDescriptors.errno(e); // WASI's errors are positive
    }
  },
});
