/*
 * Puts a thin layer between SQLite and the system's file access that fails chosen operations as a
 * worn or full device would. SQLite calls the static Open, Delete and Access, which find the
 * living object through Current and pass on to the base VFS what they do not refuse. Each opened
 * file gets a small header whose method table forwards to the real file. Read-only refusals are
 * decided when a file is opened, full-disk ones at each write. One object may live at a time, and
 * stores opened through it must be closed before it goes.
 */
#pragma once
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace Testing {

// Makes the device refuse what a phone's storage refuses, for SQLite files under one folder, while the
// object lives: it wraps the default VFS and becomes the default, so every store opened meanwhile sees it.
// Works the same for every user (root ignores file permissions, so chmod cannot show these).
class RefusingDevice {
public:
    enum class Refusal {
        ReadOnlyFiles,      // existing files open only for reading, as a file without write permission
        ReadOnlyFolder,     // no file can be created or deleted there; existing ones stay writable
        ReadOnlyEverything, // both
        FullDisk,           // files can be created (empty), every write (and growth of a WAL index) fails for
                            // lack of space
    };

    // A device that refuses only once SetRefusing(true) is called lets a store open normally first.
    RefusingDevice(std::filesystem::path folder, Refusal refusal, bool refusing = true)
        : folder_(std::move(folder)), refusal_(refusal), refusing_(refusing) {
        // Set before the VFS is registered, because the static callbacks dereference it without a
        // check.
        Current() = this;
        base_ = sqlite3_vfs_find(nullptr);
        // Starting from a copy keeps the base's entries for time, randomness, path names and the
        // rest; the lines below replace only what has to differ.
        vfs_ = *base_;
        vfs_.zName = "refusing-device";
        // SQLite allocates this many bytes for each file it opens, so there must be room for the
        // header and for the base's own file structure behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        vfs_.xAccess = &Access;
        // The 1 makes it the default VFS, which is how stores that name no VFS come to use it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~RefusingDevice() {
        sqlite3_vfs_unregister(&vfs_);
        // Registering the base again with 1 makes it the default once more, so later stores do not
        // depend on this object.
        sqlite3_vfs_register(base_, 1);
        Current() = nullptr;
    }
    void SetRefusing(bool refusing) { refusing_ = refusing; }
    // SQLite keeps a pointer to vfs_ and Current points at the object, so a copy or move would
    // leave both referring to the wrong one.
    RefusingDevice(const RefusingDevice&) = delete;
    RefusingDevice& operator=(const RefusingDevice&) = delete;

private:
    struct File {
        // Must stay the first member: SQLite handles the file as a sqlite3_file pointer, which the
        // callbacks cast back to File.
        sqlite3_file base;  // Methods() below
        sqlite3_file* real; // the wrapped file, right after this header
        bool onFullDisk;
    };
    // Reads the switch on every call, so SetRefusing takes effect on files that are already open.
    static bool Refused(sqlite3_file* f) {
        return reinterpret_cast<File*>(f)->onFullDisk && Current() && Current()->refusing_;
    }

    static RefusingDevice*& Current() {
        static RefusingDevice* device = nullptr;
        return device;
    }
    bool Covers(const char* name) const {
        // SQLite passes no name for some temporary files; those are not under the folder and are
        // left alone.
        if (!name) return false;
        // Both paths are normalized first, so that "a/./b" and "a/b" compare equal. The comparison
        // is on text and does not follow symbolic links.
        const std::string path = std::filesystem::path(name).lexically_normal().string();
        const std::string folder = folder_.lexically_normal().string();
        return path.compare(0, folder.size(), folder) == 0;
    }
    bool ReadOnlyFiles() const {
        return refusal_ == Refusal::ReadOnlyFiles || refusal_ == Refusal::ReadOnlyEverything;
    }
    bool ReadOnlyFolder() const {
        return refusal_ == Refusal::ReadOnlyFolder || refusal_ == Refusal::ReadOnlyEverything;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        RefusingDevice& device = *Current();
        auto* wrapper = reinterpret_cast<File*>(file);
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        wrapper->onFullDisk = false;
        // SQLite calls xClose after a failed open if this is set. It stays null until the real
        // file is open, so an early return leaves nothing to close.
        wrapper->base.pMethods = nullptr;
        const bool covered = device.refusing_ && device.Covers(name);
        struct stat info {};
        const bool exists = name && ::stat(name, &info) == 0;
        // Only creation is refused: an existing file passes, and so does a missing one opened
        // without the create flag, which the base then reports itself.
        if (covered && device.ReadOnlyFolder() && !exists && (flags & SQLITE_OPEN_CREATE))
            return SQLITE_CANTOPEN;
        // The open is downgraded instead of failed, as SQLite's own fallback to reading would do.
        // The create flag goes too, since it is valid only together with read-write. The base
        // reports the flags in outFlags, so SQLite learns that the file is read-only.
        if (covered && device.ReadOnlyFiles() && exists && (flags & SQLITE_OPEN_READWRITE)) {
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        int rc = device.base_->xOpen(device.base_, name, wrapper->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        // The refusing switch is deliberately not part of this: a file opened while writes are
        // allowed must still be able to fail later.
        wrapper->onFullDisk = device.Covers(name) && device.refusal_ == Refusal::FullDisk;
        wrapper->base.pMethods = &Methods();
        return SQLITE_OK;
    }
    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        RefusingDevice& device = *Current();
        // Deleting changes the folder and not the file, so it follows the folder's refusal. With
        // ReadOnlyFiles alone it still works.
        if (device.refusing_ && device.Covers(name) && device.ReadOnlyFolder()) return SQLITE_IOERR_DELETE;
        return device.base_->xDelete(device.base_, name, syncDir);
    }
    static int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
        RefusingDevice& device = *Current();
        int rc = device.base_->xAccess(device.base_, name, flags, result);
        // Just the question whether a file is writable gets a changed answer; whether it exists is
        // still answered by the base.
        if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && device.refusing_ && device.Covers(name) &&
            device.ReadOnlyFiles())
            *result = 0;
        return rc;
    }

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    static const sqlite3_io_methods& Methods() {
        // One table serves all files, since each call finds its own real file through the header.
        // The entries must follow the order of sqlite3_io_methods. Version 3 announces the
        // shared-memory and memory-mapping entries at the end, which WAL mode and mapped reads
        // use.
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
            [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return Real(f)->pMethods->xRead(Real(f), b, n, o);
            },
            [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                if (Refused(f)) return SQLITE_FULL;
                return Real(f)->pMethods->xWrite(Real(f), b, n, o);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                if (Refused(f)) return SQLITE_FULL;
                return Real(f)->pMethods->xTruncate(Real(f), size);
            },
            [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
            [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
            [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                // Extend is nonzero when SQLite wants the region created if it is missing. Mapping
                // without it is passed on, so an index that already exists can still be read.
                if (extend && Refused(f)) return SQLITE_IOERR_SHMSIZE;
                return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
            [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
            [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
                return Real(f)->pMethods->xFetch(Real(f), o, n, out);
            },
            [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return Real(f)->pMethods->xUnfetch(Real(f), o, p);
            },
        };
        return methods;
    }

    std::filesystem::path folder_;
    Refusal refusal_;
    bool refusing_;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
};

} // namespace Testing
