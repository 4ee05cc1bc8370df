#include "unzip/entry_walk.h"

namespace sfx::unzip {

WalkedEntry::WalkedEntry() = default;
WalkedEntry::~WalkedEntry() = default;

EntryWalk::EntryWalk(ZipEntryReader& reader, host::Threads* threads) : reader_(reader) {
  if (!threads) return;
  monitor_ = threads->NewMonitor();
  if (monitor_) thread_ = threads->Start([](void* walk) { static_cast<EntryWalk*>(walk)->ReadAhead(); }, this);
  if (!thread_) monitor_.reset();
}

EntryWalk::~EntryWalk() {
  if (!thread_) return;
  {
    host::MonitorLock held(*monitor_);
    stop_ = true;
    monitor_->WakeAll();
  }
  thread_.reset();
}

std::unique_ptr<WalkedEntry> EntryWalk::Next() {
  if (!thread_) {
    auto e = std::make_unique<WalkedEntry>();
    e->index = next_++;
    e->code = reader_.GetEntryInfo(e->index, e->info);
    if (e->code != kReaderOk) e->problem = reader_.Problem();
    return e;
  }
  host::MonitorLock held(*monitor_);
  // The caller is done with the entry it had.
  bytesInFlight_ -= bytesHandedOut_;
  bytesHandedOut_ = 0;
  monitor_->WakeAll();
  while (queued_ == 0) monitor_->Wait();
  std::unique_ptr<WalkedEntry> e = std::move(queue_[first_]);
  first_ = (first_ + 1) % kMaxEntries;
  --queued_;
  bytesHandedOut_ = e->room;
  monitor_->WakeAll();
  return e;
}

void EntryWalk::GiveBackReader() {
  if (!thread_) return;
  host::MonitorLock held(*monitor_);
  lent_ = false;
  monitor_->WakeAll();
}

// On the second thread: it alone touches the reader, except while the
// reader is lent to the caller.
void EntryWalk::ReadAhead() {
  for (std::int32_t i = 0;; ++i) {
    {
      host::MonitorLock held(*monitor_);
      while (!stop_ && queued_ == kMaxEntries) monitor_->Wait();
      if (stop_) return;
    }
    auto entry = std::make_unique<WalkedEntry>();
    WalkedEntry& e = *entry;
    e.index = i;
    e.code = reader_.GetEntryInfo(i, e.info);
    // The walk ends at an entry that cannot be described, and the run at
    // one whose data is damaged: nothing after it is read.
    bool last = e.code != kReaderOk;
    bool lend = false;
    if (last) {
      e.problem = reader_.Problem();
    } else if (!IsFolderEntry(e.info.name, e.info.attributes)) {
      e.room = reader_.ReadAheadRoom(i);
      if (e.room > 0) {
        host::MonitorLock held(*monitor_);
        while (!stop_ && bytesInFlight_ > 0 && bytesInFlight_ + e.room > kMaxBytes) monitor_->Wait();
        if (stop_) return;
        bytesInFlight_ += e.room;
      }
      if (e.room > 0 && reader_.ReadAhead(i, e.data)) {
        e.hasData = true;
        last = !e.data.whole();
      } else {
        lend = true;
      }
    }
    host::MonitorLock held(*monitor_);
    if (lend) {
      bytesInFlight_ -= e.room;
      e.room = 0;
    }
    queue_[(first_ + queued_) % kMaxEntries] = std::move(entry);
    ++queued_;
    lent_ = lend;
    monitor_->WakeAll();
    if (last) return;
    while (!stop_ && lent_) monitor_->Wait();
    if (stop_) return;
  }
}

}  // namespace sfx::unzip
