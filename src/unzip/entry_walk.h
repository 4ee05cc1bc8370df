#pragma once
// The entries of an open archive in index order, each with its data read
// ahead where it can be: with a thread to spare, the reader reads and
// inflates the next entries on it while the caller writes this one's file,
// so that the system's file calls and the decoding overlap. A fixed number
// of entries and of bytes is ever in flight; an entry too large for that,
// or whose memory cannot be had, comes without data, and the reader is the
// caller's until it is given back.
#include <cstdint>
#include <array>
#include <memory>
#include <string>

#include "host/threads.h"
#include "unzip/entry_data.h"
#include "unzip/zip_entry_info.h"
#include "unzip/zip_entry_reader.h"

namespace sfx::unzip {

struct WalkedEntry {
  // Made and ended in one place: the stub's size counts every inlined copy.
  WalkedEntry();
  ~WalkedEntry();
  WalkedEntry(const WalkedEntry&) = delete;
  WalkedEntry& operator=(const WalkedEntry&) = delete;

  std::int32_t index = 0;
  // GetEntryInfo's code for the entry, and the reader's words when it is
  // not kReaderOk; no entry follows such a one.
  int code = kReaderOk;
  std::string problem;
  ZipEntryInfo info;
  // The data of a file entry read ahead, when `hasData`; without it the
  // caller extracts the entry with the reader and then calls
  // GiveBackReader.
  bool hasData = false;
  EntryData data;
  // The memory it holds, as counted against the walk's limit.
  std::uint64_t room = 0;
};

class EntryWalk {
 public:
  // Without `threads` (or when no thread starts) every entry is described
  // on the caller's thread when asked for, and none comes with data.
  EntryWalk(ZipEntryReader& reader, host::Threads* threads);
  // Stops the reading ahead and waits for it, so the reader is the
  // caller's again.
  ~EntryWalk();
  EntryWalk(const EntryWalk&) = delete;
  EntryWalk& operator=(const EntryWalk&) = delete;

  // The next entry, from index 0 on. Not to be called after an entry whose
  // code is not kReaderOk or whose data is not whole.
  std::unique_ptr<WalkedEntry> Next();
  // After a file entry that came without data: the caller is done with the
  // reader, and reading ahead goes on from the next entry.
  void GiveBackReader();

 private:
  // At most this many entries wait in the queue, and at most this many
  // bytes of data are read ahead, counting the entry the caller is writing
  // (an entry larger than what is left waits until it is the only one).
  static constexpr std::size_t kMaxEntries = 32;
  static constexpr std::uint64_t kMaxBytes = 36u << 20;

  void ReadAhead();

  ZipEntryReader& reader_;
  std::int32_t next_ = 0;  // without a thread: the next index to describe
  std::unique_ptr<host::Monitor> monitor_;
  // Guarded by monitor_:
  // A ring of kMaxEntries: queued entries from `first_` on.
  std::array<std::unique_ptr<WalkedEntry>, kMaxEntries> queue_;
  std::size_t first_ = 0;
  std::size_t queued_ = 0;
  std::uint64_t bytesInFlight_ = 0;
  std::uint64_t bytesHandedOut_ = 0;  // of the entry the caller holds
  bool lent_ = false;  // the reader is the caller's
  bool stop_ = false;
  std::unique_ptr<host::Thread> thread_;  // last: it goes first
};

}  // namespace sfx::unzip
