/*
 * Provides the block helpers shared by all streams and two concrete streams: one over a byte
 * vector that grows when written past its end, and one over a C file handle. ReadBuffer and
 * WriteBuffer turn a short transfer from the virtual Read or Write into EStreamError, so a caller
 * needs no count checks.
 */
#include "platform/base/Stream.h"

#include "platform/base/Exception.h"

#include <cerrno>
#include <cstring>

void TStream::ReadBuffer(void* buffer, std::size_t count)
{
    if (Read(buffer, count) != count) throw EStreamError("Stream read error: unexpected end of data");
}

void TStream::WriteBuffer(const void* buffer, std::size_t count)
{
    if (Write(buffer, count) != count) throw EStreamError("Stream write error");
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    // A position set past the end leaves zero bytes available, so the read returns 0 rather than
    // underflowing.
    const std::size_t available = FPosition < FBytes.size() ? FBytes.size() - FPosition : 0;
    const std::size_t n = count < available ? count : available;
    if (n) std::memcpy(buffer, FBytes.data() + FPosition, n);
    FPosition += n;
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count)
{
    // Writing past the end zero-fills the gap: at position 10 in 4 bytes, writing 2 resizes to 12,
    // with bytes 4 to 9 zero.
    if (FPosition + count > FBytes.size()) FBytes.resize(FPosition + count);
    if (count) std::memcpy(FBytes.data() + FPosition, buffer, count);
    FPosition += count;
    return count;
}

void TMemoryStream::SetPosition(std::int64_t position)
{
    if (position < 0) throw EStreamError("Stream seek error: negative position");
    FPosition = static_cast<std::size_t>(position);
}

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : FFileName(fileName)
{
    // fmCreate creates or truncates the file for binary writing; any other mode opens it
    // read-only.
    FFile = std::fopen(fileName.c_str(), mode == TFileMode::fmCreate ? "wb" : "rb");
    if (!FFile)
        throw EStreamError((mode == TFileMode::fmCreate ? "Cannot create file \"" : "Cannot open file \"") + fileName +
                           "\". " + std::strerror(errno));
}

TFileStream::~TFileStream()
{
    std::fclose(FFile);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count)
{
    return std::fread(buffer, 1, count, FFile);
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count)
{
    return std::fwrite(buffer, 1, count, FFile);
}

std::int64_t TFileStream::Size() const
{
    // The size is found by seeking to the end and back, which leaves the position unchanged.
    const long here = std::ftell(FFile);
    std::fseek(FFile, 0, SEEK_END);
    const long size = std::ftell(FFile);
    std::fseek(FFile, here, SEEK_SET);
    return size;
}

std::int64_t TFileStream::Position() const
{
    return std::ftell(FFile);
}

void TFileStream::SetPosition(std::int64_t position)
{
    if (std::fseek(FFile, static_cast<long>(position), SEEK_SET) != 0)
        throw EStreamError("Stream seek error in \"" + FFileName + "\"");
}
