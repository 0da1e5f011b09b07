#include "places.hpp"

#include <filesystem>

#include "bitlab_catalog.hpp"
#include "system.hpp"

namespace bitlab {

namespace {

// A folder joined with a relative path, made plain ("a/bin/../share" is
// "a/share"), in UTF-8 on every system.
std::string joined(const std::string& folder, std::string_view relative)
{
    const std::filesystem::path base(std::u8string(folder.begin(), folder.end()));
    const std::u8string text = (base / std::u8string(relative.begin(), relative.end())).lexically_normal().u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::string locate(std::string_view name)
{
    for (const std::string& folder : {sys::ownFolder(), std::string(kInstalledBinDir)}) {
        if (folder.empty()) {
            continue;
        }
        std::string path = folder + sys::kSeparator + std::string(name) + std::string(sys::kProgramSuffix);
        if (sys::isProgram(path)) {
            return path;
        }
    }
    return "";
}

// Installed beside this command's own folder as the install lays it out (a
// package may be packed for another prefix than the build's, and an
// installed tree may be moved), in the folder the build was configured to
// install to, or, for a bitlab built from the sources (SOURCES/build-*/bin),
// the web build's site beside its build (SOURCES/build-web/site).
std::string siteFolder(std::string& looked)
{
    const std::string self = sys::ownFolder();
    const std::string besideSelf = self.empty() ? std::string() : joined(self, kSiteFromBinDir);
    const std::string configured(kInstalledSiteDir);
    const std::string webBuild = self.empty() ? std::string() : joined(self, "../../build-web/site");
    for (const std::string& folder : {besideSelf, configured, webBuild}) {
        if (!folder.empty() && sys::isFile(folder + sys::kSeparator + "index.html")) {
            return folder;
        }
    }
    looked = besideSelf.empty() || besideSelf == configured ? configured : besideSelf + " or " + configured;
    return "";
}

}  // namespace bitlab
