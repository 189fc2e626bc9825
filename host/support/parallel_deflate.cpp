/*
 * Turns a byte source into one raw Deflate stream, with the calling thread as reader and writer
 * and the workers as compressors. The caller fills a block, queues it under the mutex and
 * remembers its place in stream order; a worker compresses it, takes its checksum and marks it
 * done. The caller then waits for the oldest block, hands its output to the sink and reuses its
 * storage. The queue, the done flags and the stop flag are shared under the mutex, while a block's
 * buffers pass from one thread to the other without it.
 */
#include "parallel_deflate.hpp"

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <string>

namespace nuv {

namespace {
constexpr std::size_t kWindow = 32 * 1024;  // Deflate's history: the most a match can reach back
}  // namespace

// One raw Deflate compressor at the default level, reset for every block.
class BlockCompressor {
 public:
  BlockCompressor() {
    // Negative window bits select raw Deflate without header or trailer, which lets separately
    // compressed pieces be joined. A failed setup is remembered here and reported by compress().
    ready_ = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~BlockCompressor() {
    if (ready_) deflateEnd(&stream_);
  }
  BlockCompressor(const BlockCompressor&) = delete;
  BlockCompressor& operator=(const BlockCompressor&) = delete;

  /** Compresses `data` after `history`, ending on a byte boundary (sync flush), or as the final block. */
  int compress(const std::uint8_t* history, std::size_t history_size, const std::uint8_t* data, std::size_t size,
               int flush, std::vector<std::uint8_t>& out) {
    if (!ready_) return Z_MEM_ERROR;
    int status = deflateReset(&stream_);
    // The reset forgets earlier data, so the history has to be supplied again after it and before
    // any input.
    if (status == Z_OK && history_size > 0) {
      status = deflateSetDictionary(&stream_, history, static_cast<uInt>(history_size));
    }
    if (status != Z_OK) return status;
    out.resize(deflateBound(&stream_, size) + 16);
    stream_.next_in = const_cast<std::uint8_t*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    std::size_t produced = 0;
    for (;;) {
      stream_.next_out = out.data() + produced;
      stream_.avail_out = static_cast<uInt>(out.size() - produced);
      status = deflate(&stream_, flush);
      produced = out.size() - stream_.avail_out;
      if (status == Z_STREAM_END) break;
      // Z_BUF_ERROR means only that no progress was possible, so it is not treated as a failure.
      if (status != Z_OK && status != Z_BUF_ERROR) return status;
      // A flush is complete once deflate leaves room in the output.
      if (stream_.avail_in == 0 && stream_.avail_out > 0) break;
      // The output may move when it grows, which is why the next position is recomputed from
      // `produced`.
      out.resize(out.size() * 2);
    }
    out.resize(produced);
    return Z_OK;
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

struct ParallelDeflater::Block {
  std::vector<std::uint8_t> input;   // the history first, then the block's own data
  std::size_t history = 0;
  std::vector<std::uint8_t> output;
  std::uint32_t crc = 0;
  int status = Z_OK;
  bool done = false;

  std::size_t size() const { return input.size() - history; }
};

ParallelDeflater::ParallelDeflater(unsigned threads) : closer_(std::make_unique<BlockCompressor>()) {
  // hardware_concurrency() may answer 0 when the count is unknown; at least one worker is needed
  // or deflate() would wait forever.
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

ParallelDeflater::~ParallelDeflater() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void ParallelDeflater::work() {
  BlockCompressor compressor;
  std::unique_lock lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    // Stopping alone does not end a worker: blocks still queued are compressed first.
    if (pending_.empty()) return;
    Block* block = pending_.front();
    pending_.pop_front();
    // Compression runs unlocked, so workers overlap; the block left the queue, so no other worker
    // can pick it up.
    lock.unlock();

    const std::uint8_t* data = block->input.data() + block->history;
    block->status = compressor.compress(block->input.data(), block->history, data, block->size(), Z_SYNC_FLUSH,
                                        block->output);
    // The checksum leaves out the history, which the previous block already counted.
    block->crc = static_cast<std::uint32_t>(crc32(0, data, static_cast<uInt>(block->size())));

    lock.lock();
    block->done = true;
    block_done_.notify_all();
  }
}

// Blocks stay owned by `blocks_`; `spare_` only lists the idle ones, whose buffers keep their
// capacity for reuse.
ParallelDeflater::Block* ParallelDeflater::take_block() {
  if (spare_.empty()) {
    blocks_.push_back(std::make_unique<Block>());
    spare_.push_back(blocks_.back().get());
  }
  Block* block = spare_.back();
  spare_.pop_back();
  block->done = false;
  block->status = Z_OK;
  return block;
}

Result<ParallelDeflater::Summary> ParallelDeflater::deflate(const Source& source, const Sink& sink) {
  // Enough blocks in flight to keep every worker busy while the oldest is written
  // out, even when a busy machine is slow to wake the threads.
  const std::size_t window = 8 * workers_.size();
  std::deque<Block*> in_flight;  // in stream order
  std::vector<std::uint8_t> history;
  Summary summary;
  std::optional<Error> failure;
  bool at_end = false;

  const auto retire = [this](Block* block) { spare_.push_back(block); };

  while (!failure && (!at_end || !in_flight.empty())) {
    while (!failure && !at_end && in_flight.size() < window) {
      Block* block = take_block();
      block->history = history.size();
      block->input.resize(history.size() + kBlockSize);
      std::copy(history.begin(), history.end(), block->input.begin());
      std::size_t filled = 0;
      // A source may give less than asked for, so reading goes on until the block is full or the
      // input ends.
      while (filled < kBlockSize) {
        auto got = source(block->input.data() + block->history + filled, kBlockSize - filled);
        if (!got) {
          failure = Error{got.error()};
          break;
        }
        if (*got == 0) {
          at_end = true;
          break;
        }
        filled += *got;
      }
      block->input.resize(block->history + filled);
      if (failure || filled == 0) {
        retire(block);
        break;
      }
      // An input of 10 KiB in total keeps just 10 KiB; a full block keeps its last 32 KiB.
      const std::size_t keep = std::min(kWindow, block->input.size());
      history.assign(block->input.end() - static_cast<std::ptrdiff_t>(keep), block->input.end());
      in_flight.push_back(block);
      {
        std::lock_guard lock(mutex_);
        pending_.push_back(block);
      }
      work_ready_.notify_one();
    }
    if (in_flight.empty()) break;

    Block* oldest = in_flight.front();
    {
      // Workers may finish in any order; waiting for the oldest keeps the output in input order.
      std::unique_lock lock(mutex_);
      block_done_.wait(lock, [oldest] { return oldest->done; });
    }
    in_flight.pop_front();
    if (!failure) {
      if (oldest->status != Z_OK) {
        failure = fail("compression failed (zlib error " + std::to_string(oldest->status) + ")");
      } else if (auto written = sink(oldest->output.data(), oldest->output.size()); !written) {
        failure = Error{written.error()};
      } else {
        // Combining needs the uncompressed length of the appended block, and the blocks must come
        // in stream order.
        summary.crc = static_cast<std::uint32_t>(crc32_combine(summary.crc, oldest->crc, static_cast<z_off_t>(oldest->size())));
        summary.size += oldest->size();
        summary.compressed += oldest->output.size();
      }
    }
    retire(oldest);
  }

  // Blocks still with the workers point into this call's buffers: wait for them.
  for (Block* block : in_flight) {
    std::unique_lock lock(mutex_);
    block_done_.wait(lock, [block] { return block->done; });
    spare_.push_back(block);
  }
  // After a failure the sink may already hold earlier pieces, and the stream is left without its
  // final block.
  if (failure) return *failure;

  // Every block ended with a sync flush; an empty final block closes the stream.
  std::vector<std::uint8_t> end;
  // This also makes an empty input a complete stream, with a size and checksum of 0.
  if (const int status = closer_->compress(nullptr, 0, nullptr, 0, Z_FINISH, end); status != Z_OK) {
    return fail("compression failed (zlib error " + std::to_string(status) + ")");
  }
  if (auto written = sink(end.data(), end.size()); !written) return Error{written.error()};
  summary.compressed += end.size();
  return summary;
}

}  // namespace nuv
