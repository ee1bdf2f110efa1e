#include "tablefile.h"

#include "hash.h"

#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mlyn {

namespace {

constexpr std::array<char, 8> Magic{'M', 'L', 'Y', 'N', 'E', 'N', 'D', 'G'};
constexpr bool LittleEndian = std::endian::native == std::endian::little;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    int close() { return ::close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
};

bool say(std::string* out, std::string text)
{
    if (out != nullptr)
        *out = std::move(text);
    return false;
}

std::string failure(const char* what, const std::filesystem::path& path, int error)
{
    return std::string(what) + " " + path.string() + ": " + std::generic_category().message(error);
}

// The little-endian number in the n bytes at p.
std::uint64_t load(const std::byte* p, int n)
{
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | std::to_integer<std::uint64_t>(p[i]);
    return v;
}

void store(std::byte* p, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i, v >>= 8)
        p[i] = static_cast<std::byte>(v);
}

std::uint64_t word(const std::byte* p)
{
    if constexpr (LittleEndian) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    return load(p, 8);
}

// Eight bytes a step, since every start sums millions of values. Each step is a bijection of the
// running sum and of the word, so a change within one word always changes the sum.
std::uint64_t checksumOf(std::span<const std::byte> bytes)
{
    constexpr std::uint64_t Odd = 0x9fb21c651e98df25ULL;
    std::uint64_t h = bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8)
        h = std::rotl((h ^ word(bytes.data() + i)) * Odd, 29);
    if (i < bytes.size()) {
        std::array<std::byte, 8> last{};
        std::memcpy(last.data(), bytes.data() + i, bytes.size() - i);
        h = std::rotl((h ^ word(last.data())) * Odd, 29);
    }
    return mix(h);
}

// A key no file can hold: its stones do not fit the header, or its values not in memory.
bool unfit(const TableKey& key)
{
    return key.blue < 0 || key.blue > 0xffff || key.red < 0 || key.red > 0xffff ||
           key.entries > std::numeric_limits<std::size_t>::max() / 4;
}

std::array<std::byte, TableHeaderBytes> headerOf(const TableKey& key, std::uint64_t checksum)
{
    std::array<std::byte, TableHeaderBytes> h{};
    std::memcpy(h.data(), Magic.data(), Magic.size());
    store(h.data() + 8, key.version, 4);
    store(h.data() + 12, static_cast<std::uint64_t>(key.blue), 2);
    store(h.data() + 14, static_cast<std::uint64_t>(key.red), 2);
    store(h.data() + 16, key.shape, 8);
    store(h.data() + 24, key.entries, 8);
    store(h.data() + 32, checksum, 8);
    return h;
}

// Why the file that starts with these bytes is not the key's table, or null. The size is
// checked after the header, so that a foreign file is called foreign rather than cut short.
const char* foreignHeader(std::span<const std::byte> header, std::uint64_t fileSize,
                          const TableKey& key)
{
    const std::byte* p = header.data();
    if (header.size() < TableHeaderBytes)
        return "the file is shorter than a header";
    if (std::memcmp(p, Magic.data(), Magic.size()) != 0)
        return "not an endgame table";
    if (load(p + 8, 4) != key.version)
        return "a table of another version";
    if (load(p + 16, 8) != key.shape)
        return "a table of another board";
    if (load(p + 12, 2) != static_cast<std::uint64_t>(key.blue) ||
        load(p + 14, 2) != static_cast<std::uint64_t>(key.red))
        return "a table of another class";
    if (load(p + 24, 8) != key.entries)
        return "a table of another size";
    const std::uint64_t size = TableHeaderBytes + 2 * key.entries;
    if (fileSize < size)
        return "the file is cut short";
    if (fileSize > size)
        return "the file runs on past its values";
    return nullptr;
}

bool checksumHolds(std::span<const std::byte> header, std::span<const std::byte> values)
{
    return load(header.data() + 32, 8) == checksumOf(values);
}

// Fewer bytes than asked at the end of the file; -1 with errno on an error.
long long readFully(int fd, std::span<std::byte> into)
{
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t n =
            ::read(fd, into.data() + done, std::min<std::size_t>(into.size() - done, 1 << 30));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

bool writeFully(int fd, std::span<const std::byte> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), 1 << 30));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::filesystem::path endgameCacheFolder()
{
    const auto absolute = [](const char* name) {
        const char* value = std::getenv(name);
        std::filesystem::path path = value != nullptr ? value : "";
        return path.is_absolute() ? path : std::filesystem::path();
    };
    if (const auto cache = absolute("XDG_CACHE_HOME"); !cache.empty())
        return cache / "mlyn";
    if (const auto home = absolute("HOME"); !home.empty())
        return home / ".cache" / "mlyn";
    return {};
}

std::string tableFileName(const TableKey& key)
{
    char name[64];
    std::snprintf(name, sizeof name, "endgame-%dv%d-%016llx.tbl", key.blue, key.red,
                  static_cast<unsigned long long>(key.shape));
    return name;
}

bool writeTable(const std::filesystem::path& folder, const TableKey& key,
                std::span<const std::uint16_t> values, std::string* error)
{
    if (unfit(key) || values.size() != key.entries)
        return say(error, "the values do not fit the table's key");
    if (folder.empty())
        return say(error, "no folder to keep the endgame tables in");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return say(error, "cannot create " + folder.string() + ": " + ec.message());

    // A name of this process's own, for two writers of one table may meet; a temporary that a
    // dead process of the same number left behind only moves this one to the next name.
    static std::atomic<unsigned> written{0};
    const std::filesystem::path target = folder / tableFileName(key);
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = target;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(written++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return say(error, failure("cannot create", temporary, errno));
    FileDescriptor file(fd);

    std::vector<std::byte> encoded;
    std::span<const std::byte> bytes = std::as_bytes(values);
    if constexpr (!LittleEndian) {
        encoded.resize(bytes.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            store(encoded.data() + 2 * i, values[i], 2);
        bytes = encoded;
    }
    const auto header = headerOf(key, checksumOf(bytes));
    const char* step = "cannot write";
    bool done = writeFully(file.get(), header) && writeFully(file.get(), bytes);
    if (done) {
        step = "cannot sync";
        done = ::fsync(file.get()) == 0;
    }
    if (done) {
        step = "cannot close";
        done = file.close() == 0;
    }
    if (done) {
        step = "cannot rename";
        done = ::rename(temporary.c_str(), target.c_str()) == 0;
    }
    if (!done) {
        const int cause = errno;
        ::unlink(temporary.c_str());
        return say(error, failure(step, temporary, cause));
    }
    // The new name lasts a crash only once the folder is synced too.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0)
        return say(error, failure("cannot sync", folder, errno));
    return true;
}

bool parseTable(std::span<const std::byte> bytes, const TableKey& key,
                std::span<std::uint16_t> values, std::string* why)
{
    if (unfit(key) || values.size() != key.entries)
        return say(why, "the values do not fit the table's key");
    if (const char* fault = foreignHeader(bytes, bytes.size(), key))
        return say(why, fault);
    const auto header = bytes.first(TableHeaderBytes);
    bytes = bytes.subspan(TableHeaderBytes);
    if (!checksumHolds(header, bytes))
        return say(why, "the values do not match their checksum");
    if constexpr (LittleEndian) {
        if (!values.empty())
            std::memcpy(values.data(), bytes.data(), bytes.size());
    } else {
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<std::uint16_t>(load(bytes.data() + 2 * i, 2));
    }
    return true;
}

std::unique_ptr<std::uint16_t[]> readTable(const std::filesystem::path& folder, const TableKey& key,
                                           std::string* why)
{
    const std::filesystem::path path = folder / tableFileName(key);
    const auto refuse = [&](const std::string& fault) {
        say(why, path.string() + ": " + fault);
        return nullptr;
    };
    const auto ioError = [&] { return refuse(std::generic_category().message(errno)); };
    if (unfit(key) || folder.empty())
        return refuse("no file can hold this table");
    // O_NONBLOCK, or a FIFO in the table's place would hang the open.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0)
        return ioError();
    if (!S_ISREG(st.st_mode))
        return refuse("not a regular file");
    std::array<std::byte, TableHeaderBytes> header;
    const long long got = readFully(file.get(), header);
    if (got < 0)
        return ioError();
    const auto start = std::span(header).first(static_cast<std::size_t>(got));
    if (const char* fault = foreignHeader(start, static_cast<std::uint64_t>(st.st_size), key))
        return refuse(fault);

    // Only now that the file's header and size agree with the key.
    auto values = std::make_unique_for_overwrite<std::uint16_t[]>(key.entries);
    const std::span bytes(reinterpret_cast<std::byte*>(values.get()), 2 * key.entries);
    const long long read = readFully(file.get(), bytes);
    if (read < 0)
        return ioError();
    std::byte more;
    if (static_cast<std::size_t>(read) != bytes.size() || readFully(file.get(), {&more, 1}) != 0)
        return refuse("the file changed while it was read");
    if (!checksumHolds(header, bytes))
        return refuse("the values do not match their checksum");
    if constexpr (!LittleEndian) {
        for (std::uint64_t i = 0; i < key.entries; ++i)
            values[i] = static_cast<std::uint16_t>(load(bytes.data() + 2 * i, 2));
    }
    return values;
}

} // namespace mlyn
