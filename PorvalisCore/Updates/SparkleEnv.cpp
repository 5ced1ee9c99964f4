#include "PorvalisCore/Updates/SparkleEnv.h"

#include "Platform/Sparkle/SUHttpTransport.h"
#include "PorvalisCore/Installer/CodeCheck.h"

namespace porvalis::SparkleEnv {

platform::SPUUpdater::Env make(std::shared_ptr<const platform::HttpSession> session, Unpacker unpacker,
                               platform::Executor mainThread) {
    platform::SPUUpdater::Env env;
    platform::SUHttpTransport(std::move(session)).install(env);
    env.extract = [unpacker = std::move(unpacker)](const std::filesystem::path& archive,
                                                   platform::SUArchiveKind kind,
                                                   const std::filesystem::path& work, std::stop_token stop) {
        return unpacker
            .unpack(archive,
                    kind == platform::SUArchiveKind::zip ? PorvalisCatalog::Download::Kind::zip
                                                         : PorvalisCatalog::Download::Kind::dmg,
                    work, std::move(stop))
            .app;
    };
    env.mainThread = std::move(mainThread);
    // An app of the box whose installed copy carries no seal is updated only to the maker's own
    // build: a copy someone unsealed must not become a way for anyone's build in.
    env.makerTeam = std::string(CodeCheck::team);
    return env;
}

}  // namespace porvalis::SparkleEnv
