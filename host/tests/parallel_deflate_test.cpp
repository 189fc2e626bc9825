/*
 * Checks ParallelDeflater against zlib itself. Input goes through compress, which feeds the
 * deflater from a source callback and gathers what the sink callback receives, and inflate_raw
 * then decodes the gathered bytes in one go. Size is judged against single_pass_size, an ordinary
 * deflate of the same data. The tests reuse one deflater for several runs, so state left over from
 * an earlier run or a failure would show in a later one.
 */
#include "support/parallel_deflate.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace nuv {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kBlock = ParallelDeflater::kBlockSize;

// The buffer has one byte to spare. Output one byte too long then shows as a size mismatch in the
// caller, and an empty input still gives zlib a non-null output pointer, without which inflate
// reports a stream error.
Bytes inflate_raw(const Bytes& compressed, std::size_t expected_size) {
  Bytes out(expected_size + 1);
  z_stream stream{};
  // Negative window bits select raw deflate, with no header or trailing checksum. Inflating
  // therefore proves nothing about the CRC, which the tests compare on its own.
  inflateInit2(&stream, -MAX_WBITS);
  stream.next_in = const_cast<Bytef*>(compressed.data());
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  EXPECT_EQ(status, Z_STREAM_END) << "the stream must end, and end only once";
  EXPECT_EQ(stream.avail_in, 0u) << "nothing may follow the final block";
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

std::size_t single_pass_size(const Bytes& data) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound covers the worst case for these settings, so the single Z_FINISH call below can
  // complete without a loop.
  Bytes out(deflateBound(&stream, data.size()));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  const std::size_t size = stream.total_out;
  deflateEnd(&stream);
  return size;
}

Bytes random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  Bytes data(size);
  for (auto& b : data) b = static_cast<std::uint8_t>(generator());
  return data;
}

// A 20 000-byte random pattern over and over: every repeat after the first is a
// match 20 000 bytes back, across block borders too.
Bytes repeated_pattern(std::size_t size) {
  // 20 000 bytes lie within deflate's 32 KiB window, so the previous copy is reachable. The
  // pattern itself is random and hardly compresses, which leaves the repeats as the only real
  // saving.
  const Bytes pattern = random_bytes(20000, 7);
  Bytes data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = pattern[i % pattern.size()];
  return data;
}

struct Compressed {
  Bytes stream;
  ParallelDeflater::Summary summary;
};

// Feeds the input in uneven reads, as files and pipes deliver it.
Compressed compress(ParallelDeflater& deflater, const Bytes& input, std::size_t read_size) {
  std::size_t offset = 0;
  Compressed out;
  auto result = deflater.deflate(
      [&](std::uint8_t* buffer, std::size_t capacity) -> Result<std::size_t> {
        // Once the input is used up the last term is 0, and returning 0 marks the end. A one-byte
        // input gives 1 on the first call and 0 on the next.
        const std::size_t n = std::min({capacity, read_size, input.size() - offset});
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(offset), n, buffer);
        offset += n;
        return n;
      },
      [&](const std::uint8_t* data, std::size_t size) -> Status {
        // Pieces are appended in the order they arrive, so a piece delivered out of turn would
        // corrupt the stream and fail the inflate.
        out.stream.insert(out.stream.end(), data, data + size);
        return ok();
      });
  EXPECT_TRUE(result.ok()) << result.error();
  // After a failure the summary keeps its initial value and the stream holds only the pieces
  // delivered so far.
  if (result.ok()) out.summary = *result;
  return out;
}

struct Input {
  std::string label;
  Bytes data;
};

class ParallelDeflateTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(ParallelDeflateTest, OutputInflatesToTheInputWithItsCrc) {
  ParallelDeflater deflater(GetParam());
  const std::vector<Input> inputs = {
      {"empty", {}},
      {"one byte", {42}},
      {"one short of a block", random_bytes(kBlock - 1, 1)},
      {"exactly a block", random_bytes(kBlock, 2)},
      {"one past a block", random_bytes(kBlock + 1, 3)},
      {"many blocks of text", repeated_pattern(9 * kBlock + 17)},
      {"incompressible", random_bytes(3 * kBlock + 5, 4)},
  };
  // 7001 makes the source return short reads, while four blocks lets it fill whatever capacity the
  // deflater offers.
  for (const std::size_t read_size : {std::size_t{7001}, kBlock * 4}) {
    for (const auto& input : inputs) {
      const auto out = compress(deflater, input.data, read_size);
      EXPECT_EQ(inflate_raw(out.stream, input.data.size()), input.data) << input.label;
      EXPECT_EQ(out.summary.size, input.data.size()) << input.label;
      EXPECT_EQ(out.summary.compressed, out.stream.size()) << input.label;
      EXPECT_EQ(out.summary.crc, crc32(0, input.data.data(), static_cast<uInt>(input.data.size()))) << input.label;
    }
  }
}

TEST_P(ParallelDeflateTest, BlocksFindMatchesInTheBlockBefore) {
  ParallelDeflater deflater(GetParam());
  const Bytes data = repeated_pattern(12 * kBlock);
  // The allowance is 12 * 64 = 768 bytes over a single pass, far less than even one repeated copy
  // of the pattern would cost.
  const auto out = compress(deflater, data, kBlock);
  // Unprimed blocks would each spend about 20 000 bytes on the pattern again.
  EXPECT_LT(out.stream.size(), single_pass_size(data) + 12 * 64);
}

TEST_P(ParallelDeflateTest, FailuresEndTheStreamAndLeaveTheDeflaterUsable) {
  ParallelDeflater deflater(GetParam());
  const Bytes data = random_bytes(10 * kBlock, 5);

  std::size_t offset = 0;
  auto broken_source = deflater.deflate(
      [&](std::uint8_t* buffer, std::size_t capacity) -> Result<std::size_t> {
        // The check precedes the end of the data, so this source can never return 0: even if one
        // read took all ten blocks, the next call would fail.
        if (offset >= 5 * kBlock) return fail("Input/output error");
        const std::size_t n = std::min(capacity, data.size() - offset);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), n, buffer);
        offset += n;
        return n;
      },
      [](const std::uint8_t*, std::size_t) -> Status { return ok(); });
  ASSERT_FALSE(broken_source.ok());
  EXPECT_EQ(broken_source.error(), "Input/output error");

  // Both sources share this offset, so without the reset the second run would start partway
  // through the data.
  offset = 0;
  int pieces = 0;
  auto broken_sink = deflater.deflate(
      [&](std::uint8_t* buffer, std::size_t capacity) -> Result<std::size_t> {
        const std::size_t n = std::min(capacity, data.size() - offset);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), n, buffer);
        offset += n;
        return n;
      },
      [&](const std::uint8_t*, std::size_t) -> Status {
        // Only the third piece is refused. The count of exactly 3 checked below shows that the
        // sink is not called again after it has failed.
        return ++pieces == 3 ? Status(fail("No space left on device")) : ok();
      });
  ASSERT_FALSE(broken_sink.ok());
  EXPECT_EQ(broken_sink.error(), "No space left on device");
  EXPECT_EQ(pieces, 3);

  // The same deflater has now been through a failed source and a failed sink, and must still
  // produce a complete stream.
  const auto out = compress(deflater, data, kBlock);
  EXPECT_EQ(inflate_raw(out.stream, data.size()), data);
}

INSTANTIATE_TEST_SUITE_P(Threads, ParallelDeflateTest, ::testing::Values(1u, 3u),
                         [](const auto& info) { return std::to_string(info.param) + "_threads"; });

}  // namespace
}  // namespace nuv
