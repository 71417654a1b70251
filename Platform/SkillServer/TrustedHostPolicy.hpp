#pragma once

namespace Platform::SkillServer {

/// Which agent hosts a server accepts beyond its manifest's own; this server holds no such list.
struct TrustedHostPolicy {};

} // namespace Platform::SkillServer
