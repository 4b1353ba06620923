#pragma once
// How long a test waits for a peer it has just started to be ready (socat's
// pty links, a rig daemon answering): on a busy machine that can take many
// seconds, and a test that gives up sooner fails for nothing.

namespace zr {

constexpr int PeerReadyMs = 30000;

} // namespace zr
