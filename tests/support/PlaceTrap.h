#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace support {

class ScratchHome;

// Catches the window's thread (the one platform::PlaceReader::forbidThread names) reaching into a
// place the hub did not choose: while a trap lives, every file call of the C library that names a
// place (open, stat, statx, opendir, fdopendir, scandir, nftw, flock, access, readlink, realpath,
// utimensat, fchmodat, inotify_add_watch, execve, posix_spawn, ... and a raw syscall of one of them:
// PlaceTrapCalls.c), which std::filesystem, Qt and Platform alike end in, made on that thread on a
// path in a watched folder that is not one of the hub's own (PlaceReader::isOwn) is named on standard
// error with the thread and the stack, told to `report` (which fails the running test), and fails
// with EIO without touching the path, so a folder that does not answer holds nothing. A wait for a
// PlaceReader read on that thread is told to `report` too, in place of the program's end.
// It does not see: a call the C library makes inside itself (execvp's search of PATH, posix_spawnp,
// the opens inside fts or glob), reads and writes through a descriptor opened before (read, readdir),
// and a system call made without the library (inline assembly, io_uring). At most one trap at a time;
// a program that makes one links porvalis_place_trap.
class PlaceTrap {
public:
    using Report = std::function<void(const std::string& message)>;

    explicit PlaceTrap(Report report, std::vector<std::filesystem::path> watched = {});
    ~PlaceTrap();
    PlaceTrap(const PlaceTrap&) = delete;
    PlaceTrap& operator=(const PlaceTrap&) = delete;

    // The folders the trap that lives watches from now on: a test's Applications, Downloads and
    // staging folders. The folders it watched until now, for the test to put back.
    static std::vector<std::filesystem::path> watch(std::vector<std::filesystem::path> folders);
    // The folders of a scratch home (ScratchHome.h) that stand for the user's places: the
    // Applications, Downloads and Desktop folders of its home, and the staging place in its cache.
    static std::vector<std::filesystem::path> userPlaces(const ScratchHome& home);
    // How many calls were caught so far.
    int caught() const;

    // The test's own hand on the window's thread while it lives: a test making its sample copies, or
    // running there the work the hub runs on its workers. Nothing of this thread is caught meanwhile,
    // neither by the trap nor by PlaceReader's check.
    class Excused {
    public:
        Excused();
        ~Excused();
        Excused(const Excused&) = delete;
        Excused& operator=(const Excused&) = delete;

    private:
        std::thread::id forbidden_;
    };
};

}  // namespace support
