#pragma once

#include <QtGlobal>

// The terminal server's answer envelope and the error map that a failed request travels
// as, from its reply handler to the worker that waited for it.
namespace ServerReplyKeys {

// The member of an answer object that makes it an error answer.
inline constexpr const char kError[] = "error";
inline constexpr const char kErrorCode[] = "errorCode";
inline constexpr const char kErrorMessage[] = "errorMessage";

// A server's error code n is reported as kServerCodeBase + n (unsigned 32-bit).
inline constexpr quint32 kServerCodeBase = 0x7F000000u;
// The server refuses this program version: it must be updated (server code 9).
inline constexpr quint32 kForceUpdateCode = kServerCodeBase + 9u;

}  // namespace ServerReplyKeys
