#include "platform/message.h"

#include <atomic>
#include <cstdio>

namespace {
// The one process-wide setting of the layer: where messages go.
std::atomic<MessageSink*>& Sink() {
  static std::atomic<MessageSink*> sink{nullptr};
  return sink;
}
}  // namespace

MessageSink* SetMessageSink(MessageSink* sink) { return Sink().exchange(sink); }

int AfxMessageBox(const char* text, UINT type, UINT) {
  if (text == nullptr) text = "";
  if (MessageSink* sink = Sink().load()) return sink->Show(text, type);
  std::fprintf(stderr, "%s\n", text);
  return IDOK;
}
