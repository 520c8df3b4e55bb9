/*
 * Puts a layer between SQLite and the system's default file system that forwards calls and returns
 * chosen errors while a fault is switched on. Open places the real file behind a small header of
 * its own and gives SQLite the kMethods table; each file call then goes through that header to the
 * real file, and each file system call finds its FaultVfs through pAppData. The switch is read on
 * each call that can fail by it, so flipping it also affects files already open. The FaultVfs must
 * outlive the connections that use it, since open files point back to it.
 */
#include "io/FaultVfs.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

// Our file: the header SQLite sees, then the real file of the default system right behind it.
struct FaultFile {
    // Must stay the first member: SQLite passes a pointer to this header, and Self casts it back
    // to the whole struct.
    sqlite3_file base;
    // Points into the same block of memory, which SQLite allocates and frees, so nothing here is
    // deleted.
    sqlite3_file* real;
    const FaultVfs* owner;
};

FaultFile& Self(sqlite3_file* f) { return *reinterpret_cast<FaultFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Self(f).real; }
StoreFaults::Kind FaultOf(sqlite3_file* f) { return Self(f).owner->Fault(); }
// The constructor stores this in pAppData, which is how plain functions reach their object.
const FaultVfs& Owner(sqlite3_vfs* vfs) { return *static_cast<const FaultVfs*>(vfs->pAppData); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int ReadAt(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), out, n, at);
}
// A fault returns before the real write, so the file keeps its former bytes. Reads have no such
// switch and go on working under each fault.
int WriteAt(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    switch (FaultOf(f)) {
    case StoreFaults::Kind::DiskFull: return SQLITE_FULL;
    case StoreFaults::Kind::IoError: return SQLITE_IOERR_WRITE;
    case StoreFaults::Kind::ReadOnly: return SQLITE_READONLY;
    case StoreFaults::Kind::None: break;
    }
    return Real(f)->pMethods->xWrite(Real(f), in, n, at);
}
// A full disk does not stop a file from shrinking, so just the I/O fault is checked here.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (FaultOf(f) == StoreFaults::Kind::IoError) return SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (FaultOf(f) == StoreFaults::Kind::IoError) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// The journal's index grows by writing to its file, which a full disk refuses: the index file is
// made (as the system would, empty), a region that is already there is mapped, and growing it fails
// as the system's file system does, an I/O error whose system error is ENOSPC.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (FaultOf(f) != StoreFaults::Kind::DiskFull || !extend)
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    // Asking with extend 0 makes the real file system map an existing region or give back OK with
    // a null pointer, without growing the file. The null is what tells "not there yet" from a
    // failure.
    const int rc = Real(f)->pMethods->xShmMap(Real(f), region, size, 0, out);
    if (rc != SQLITE_OK || *out) return rc;
    errno = ENOSPC;
    return SQLITE_IOERR_SHMSIZE;
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
// Fills a slot that belongs to version 3 of the table; as kMethods says version 2, SQLite does not
// call it.
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

// Memory mapping is left out (version 2): every read and write of the store goes through the calls
// above, so a fault cannot be stepped around.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     ReadAt,
                                     WriteAt,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

// Rounds the header up to a multiple of 16 so the real file behind it is suitably aligned. With
// three 8-byte pointers: (24 + 15) / 16 * 16 = 32.
constexpr int kRealOffset = static_cast<int>((sizeof(FaultFile) + 15) / 16 * 16);

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const FaultVfs& owner = Owner(vfs);
    FaultFile& self = Self(file);
    // SQLite calls xClose on a file whose pMethods is set even when opening failed, so this stays
    // null until the real open has succeeded.
    self.base.pMethods = nullptr;
    self.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    self.owner = &owner;
    // An open that asks for reading alone passes unchanged. A file opened for writing before the
    // switch was flipped stays open, and WriteAt refuses its writes.
    if (owner.Fault() == StoreFaults::Kind::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        // The file as a read-only file system would give it: readable if it exists, never made.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    // The real file system fills outFlags from the changed flags, so SQLite learns that it was
    // given a read-only file.
    const int rc = owner.Real()->xOpen(owner.Real(), name, self.real, flags, outFlags);
    if (rc == SQLITE_OK) self.base.pMethods = &kMethods;
    return rc;
}

// The directory entry cannot change on a read-only file system, so the delete fails before the
// real one is asked.
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    if (Owner(vfs).Fault() == StoreFaults::Kind::ReadOnly) return SQLITE_IOERR_DELETE;
    return Owner(vfs).Real()->xDelete(Owner(vfs).Real(), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    const int rc = Owner(vfs).Real()->xAccess(Owner(vfs).Real(), name, flags, out);
    // Just the question whether the file can be written gets a changed answer; whether it exists
    // is still told truthfully.
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && Owner(vfs).Fault() == StoreFaults::Kind::ReadOnly)
        *out = 0;
    return rc;
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return Owner(vfs).Real()->xFullPathname(Owner(vfs).Real(), name, n, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Owner(vfs).Real()->xDlOpen(Owner(vfs).Real(), name); }
void DlError(sqlite3_vfs* vfs, int n, char* out) { Owner(vfs).Real()->xDlError(Owner(vfs).Real(), n, out); }
// A function that returns a pointer to a function taking and returning nothing, the form SQLite's
// xDlSym has.
void (*DlSym(sqlite3_vfs* vfs, void* lib, const char* symbol))(void) {
    return Owner(vfs).Real()->xDlSym(Owner(vfs).Real(), lib, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* lib) { Owner(vfs).Real()->xDlClose(Owner(vfs).Real(), lib); }
int Randomness(sqlite3_vfs* vfs, int n, char* out) { return Owner(vfs).Real()->xRandomness(Owner(vfs).Real(), n, out); }
int Sleep(sqlite3_vfs* vfs, int micros) { return Owner(vfs).Real()->xSleep(Owner(vfs).Real(), micros); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Owner(vfs).Real()->xCurrentTime(Owner(vfs).Real(), out); }
int GetLastError(sqlite3_vfs* vfs, int n, char* out) {
    return Owner(vfs).Real()->xGetLastError(Owner(vfs).Real(), n, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Owner(vfs).Real()->xCurrentTimeInt64(Owner(vfs).Real(), out);
}

} // namespace

FaultVfs::FaultVfs(std::shared_ptr<StoreFaults> faults) : faults_(std::move(faults)), real_(sqlite3_vfs_find(nullptr)) {
    char name[64];
    // The object's address makes the name differ between instances that live at the same time, so
    // several stores can each have faults of their own.
    std::snprintf(name, sizeof name, "store-faults-%p", static_cast<void*>(this));
    name_ = name;
    // Version 2 adds xCurrentTimeInt64; the system call hooks of version 3 are left out.
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for each file: the padded header plus what the real file
    // system needs for its own.
    vfs_.szOsFile = kRealOffset + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    // SQLite keeps this pointer, so name_ must not change while the file system is registered.
    vfs_.zName = name_.c_str();
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xDlOpen = DlOpen;
    vfs_.xDlError = DlError;
    vfs_.xDlSym = DlSym;
    vfs_.xDlClose = DlClose;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    // Comes last, when the table is complete. The 0 keeps the system's file system the default, so
    // connections that do not ask for this name are unaffected.
    sqlite3_vfs_register(&vfs_, 0);
}

// Connections opened through this file system must be closed before this point.
FaultVfs::~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }

} // namespace engine
