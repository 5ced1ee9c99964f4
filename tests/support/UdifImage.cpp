/*
 * Turns a folder into a compressed UDIF disk image, using xorriso for the file system and zlib for
 * the compression. makeDiskImage has an ISO image made beside the target and passes it to
 * writeUdif, which writes three parts in a row: the compressed chunks, a property list holding the
 * chunk table, and a fixed-size trailer. The order matters, because the table needs each chunk's
 * packed size and the trailer needs the position and size of the list. Numbers are stored
 * big-endian, and the checksum fields are left zero.
 */
#include "tests/support/UdifImage.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Process/Process.h"

namespace support {
namespace {

constexpr std::uint64_t sectorSize = 512;
// At 512 bytes a sector this makes 1 MiB of raw data per chunk; only the last chunk may be
// shorter.
constexpr std::uint64_t sectorsPerChunk = 2048;
constexpr std::uint32_t chunkZlib = 0x80000005;
constexpr std::uint32_t chunkEnd = 0xffffffff;

// Collects a binary record with the highest byte first, whatever the machine's own order:
// u32(0x6d697368) appends 6d 69 73 68.
struct BigEndian {
    std::vector<std::uint8_t> bytes;
    void u32(std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v >> 32));
        u32(static_cast<std::uint32_t>(v));
    }
    void zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
};

std::string base64(const std::vector<std::uint8_t>& data) {
    static constexpr char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Takes three bytes at a time as 24 bits and writes four characters of 6 bits each. Missing
    // bytes at the end count as zero and show as "=": the bytes 4d 61 become "TWE=".
    for (std::size_t i = 0; i < data.size(); i += 3) {
        std::uint32_t n = data[i] << 16;
        if (i + 1 < data.size()) n |= data[i + 1] << 8;
        if (i + 2 < data.size()) n |= data[i + 2];
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < data.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? table[n & 63] : '=';
    }
    return out;
}

}  // namespace

void writeUdif(const std::filesystem::path& rawImage, const std::filesystem::path& dmg) {
    std::ifstream in(rawImage, std::ios::binary);
    std::vector<std::uint8_t> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Pads the image with zeros to whole sectors, since the table counts in sectors: 1000 bytes
    // become 1024, or 2 sectors.
    raw.resize((raw.size() + sectorSize - 1) / sectorSize * sectorSize);
    const std::uint64_t sectors = raw.size() / sectorSize;

    std::ofstream out(dmg, std::ios::binary | std::ios::trunc);
    BigEndian chunks;
    std::uint64_t dataLength = 0;
    std::uint32_t chunkCount = 0;
    // An image of 5120 sectors gives chunks at 0, 2048 and 4096 with 2048, 2048 and 1024 sectors;
    // the end entry makes the count 4.
    for (std::uint64_t first = 0; first < sectors; first += sectorsPerChunk) {
        const std::uint64_t count = std::min(sectorsPerChunk, sectors - first);
        std::vector<std::uint8_t> packed(compressBound(count * sectorSize));
        // Holds the buffer's capacity going in and the packed size coming out, so only that many
        // bytes are written.
        uLongf packedLength = packed.size();
        if (compress(packed.data(), &packedLength, raw.data() + first * sectorSize, count * sectorSize) !=
            Z_OK)
            throw std::runtime_error("zlib failed");
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packedLength));
        // Each entry takes 40 bytes: type, a zero word, first sector, sector count, offset of the
        // packed data, packed size.
        chunks.u32(chunkZlib);
        chunks.u32(0);
        chunks.u64(first);
        chunks.u64(count);
        // The sum so far is this chunk's offset, as the chunks start at the beginning of the file
        // without gaps; it must be stored before it grows.
        chunks.u64(dataLength);
        chunks.u64(packedLength);
        dataLength += packedLength;
        ++chunkCount;
    }
    // The closing entry covers no sectors and points just past the last sector and the last packed
    // byte. It is part of chunkCount.
    chunks.u32(chunkEnd);
    chunks.u32(0);
    chunks.u64(sectors);
    chunks.u64(0);
    chunks.u64(dataLength);
    chunks.u64(0);
    ++chunkCount;

    // The table's header is 204 bytes long, with the entry count in its last four; the 40-byte
    // entries follow directly.
    BigEndian mish;
    mish.u32(0x6d697368);  // "mish"
    mish.u32(1);
    mish.u64(0);
    mish.u64(sectors);
    mish.u64(0);
    mish.u32(0);
    mish.u32(0);
    mish.zeros(24);
    mish.zeros(136);  // no checksum
    mish.u32(chunkCount);
    mish.bytes.insert(mish.bytes.end(), chunks.bytes.begin(), chunks.bytes.end());

    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict><key>resource-fork</key><dict><key>blkx</key><array><dict>"
        "<key>Attributes</key><string>0x0050</string>"
        "<key>CFName</key><string>whole disk (Apple_ISO : 0)</string>"
        "<key>Data</key><data>" +
        base64(mish.bytes) +
        "</data><key>ID</key><string>-1</string>"
        "<key>Name</key><string>whole disk (Apple_ISO : 0)</string>"
        "</dict></array></dict></dict></plist>\n";
    out.write(xml.data(), static_cast<std::streamsize>(xml.size()));

    // Readers look for this record in the last 512 bytes of the file, so it is written last and
    // its fields must add up to exactly 512, the size it also states in its third field.
    BigEndian koly;
    koly.u32(0x6b6f6c79);  // "koly"
    koly.u32(4);
    koly.u32(512);
    koly.u32(1);
    koly.u64(0);
    koly.u64(0);
    koly.u64(dataLength);
    koly.u64(0);
    koly.u64(0);
    koly.u32(1);
    koly.u32(1);
    koly.zeros(16);
    koly.zeros(136);  // data checksum
    // The list follows the chunks directly, so the length of the data is also the list's offset.
    koly.u64(dataLength);
    koly.u64(xml.size());
    koly.zeros(120);
    koly.zeros(136);  // master checksum
    koly.u32(1);
    koly.u64(sectors);
    koly.zeros(12);
    out.write(reinterpret_cast<const char*>(koly.bytes.data()),
              static_cast<std::streamsize>(koly.bytes.size()));
    // A stream stays failed after an error, so this one check covers all the writes above.
    if (!out.flush()) throw std::runtime_error("cannot write " + dmg.string());
}

void makeDiskImage(const std::filesystem::path& folder, const std::filesystem::path& dmg) {
    const auto iso = dmg.string() + ".iso";
    // Rock Ridge (-R) keeps long names and symbolic links, which plain ISO 9660 would lose and app
    // bundles may need.
    const auto made = platform::Process("xorriso", {"-as", "mkisofs", "-quiet", "-R", "-V", "Image", "-o",
                                                    iso, folder.string()})
                          .run();
    if (!made.succeeded())
        throw std::runtime_error("xorriso failed for " + folder.string() + " (exit " +
                                 (made.exitCode ? std::to_string(*made.exitCode) : "none") +
                                 (made.signal ? ", signal " + std::to_string(*made.signal) : "") +
                                 "): " + made.errorOutput);
    writeUdif(iso, dmg);
    std::filesystem::remove(iso);
}

}  // namespace support
