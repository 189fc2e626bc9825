#pragma once
// Deflate at zlib's default level, spread over every processor. The input is cut
// into blocks that worker threads compress at the same time; each block is
// primed with the 32 KiB before it, so it finds the same matches a single pass
// would, and is closed with a sync flush so the pieces join into one ordinary
// raw Deflate stream that any inflater reads. Only a small window of blocks is in
// memory at once, however large the input.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "../result.hpp"

namespace nuv {

class BlockCompressor;

/** One compression at a time per deflater; the workers live as long as it does. */
class ParallelDeflater {
 public:
  /** Bytes of input per block. */
  static constexpr std::size_t kBlockSize = 128 * 1024;

  /** `threads` 0 means one per processor. */
  explicit ParallelDeflater(unsigned threads = 0);
  ~ParallelDeflater();
  ParallelDeflater(const ParallelDeflater&) = delete;
  ParallelDeflater& operator=(const ParallelDeflater&) = delete;

  /** Fills the buffer with up to `capacity` bytes; answers how many, 0 at the end. */
  using Source = std::function<Result<std::size_t>(std::uint8_t* buffer, std::size_t capacity)>;
  /** Takes the next piece of the compressed stream. */
  using Sink = std::function<Status(const std::uint8_t* data, std::size_t size)>;

  struct Summary {
    std::uint32_t crc = 0;          ///< CRC-32 of the input
    std::uint64_t size = 0;         ///< bytes of input
    std::uint64_t compressed = 0;   ///< bytes handed to the sink
  };

  /** Compresses everything the source gives, in order, into the sink. The first failure of either ends it. */
  Result<Summary> deflate(const Source& source, const Sink& sink);

 private:
  struct Block;
  void work();
  Block* take_block();

  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable block_done_;
  std::deque<Block*> pending_;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<Block*> spare_;  // touched by the calling thread only
  std::unique_ptr<BlockCompressor> closer_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace nuv
