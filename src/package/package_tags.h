#pragma once
// The tags of the installer package, as code page 936 bytes. Each line says
// its text in a comment; the bytes are what stored packages contain.
#include <string_view>

namespace sfx::package::tags {

// <安装数据> </安装数据>
inline constexpr std::string_view kInstallDataStart = "<\xB0\xB2\xD7\xB0\xCA\xFD\xBE\xDD>";
inline constexpr std::string_view kInstallDataEnd = "</\xB0\xB2\xD7\xB0\xCA\xFD\xBE\xDD>";
// <完整性校验> </完整性校验>
inline constexpr std::string_view kIntegrityStart = "<\xCD\xEA\xD5\xFB\xD0\xD4\xD0\xA3\xD1\xE9>";
inline constexpr std::string_view kIntegrityEnd = "</\xCD\xEA\xD5\xFB\xD0\xD4\xD0\xA3\xD1\xE9>";
// <安装程序文件> </安装程序文件>
inline constexpr std::string_view kArchiveStart = "<\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xCE\xC4\xBC\xFE>";
inline constexpr std::string_view kArchiveEnd = "</\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xCE\xC4\xBC\xFE>";
// <固实压缩包> </固实压缩包>: the software as one solid stream, in place of
// the archive, only in packages built to carry it.
inline constexpr std::string_view kSolidArchiveStart = "<\xB9\xCC\xCA\xB5\xD1\xB9\xCB\xF5\xB0\xFC>";
inline constexpr std::string_view kSolidArchiveEnd = "</\xB9\xCC\xCA\xB5\xD1\xB9\xCB\xF5\xB0\xFC>";
// <许可协议标题> </许可协议标题>
inline constexpr std::string_view kLicenceTitleStart = "<\xD0\xED\xBF\xC9\xD0\xAD\xD2\xE9\xB1\xEA\xCC\xE2>";
inline constexpr std::string_view kLicenceTitleEnd = "</\xD0\xED\xBF\xC9\xD0\xAD\xD2\xE9\xB1\xEA\xCC\xE2>";
// <许可协议内容> </许可协议内容>
inline constexpr std::string_view kLicenceTextStart = "<\xD0\xED\xBF\xC9\xD0\xAD\xD2\xE9\xC4\xDA\xC8\xDD>";
inline constexpr std::string_view kLicenceTextEnd = "</\xD0\xED\xBF\xC9\xD0\xAD\xD2\xE9\xC4\xDA\xC8\xDD>";
// <安装协议标题> </安装协议标题>
inline constexpr std::string_view kInstallTitleStart = "<\xB0\xB2\xD7\xB0\xD0\xAD\xD2\xE9\xB1\xEA\xCC\xE2>";
inline constexpr std::string_view kInstallTitleEnd = "</\xB0\xB2\xD7\xB0\xD0\xAD\xD2\xE9\xB1\xEA\xCC\xE2>";
// <安装协议内容> </安装协议内容>
inline constexpr std::string_view kInstallTextStart = "<\xB0\xB2\xD7\xB0\xD0\xAD\xD2\xE9\xC4\xDA\xC8\xDD>";
inline constexpr std::string_view kInstallTextEnd = "</\xB0\xB2\xD7\xB0\xD0\xAD\xD2\xE9\xC4\xDA\xC8\xDD>";
// <软件图标> </软件图标>
inline constexpr std::string_view kIconStart = "<\xC8\xED\xBC\xFE\xCD\xBC\xB1\xEA>";
inline constexpr std::string_view kIconEnd = "</\xC8\xED\xBC\xFE\xCD\xBC\xB1\xEA>";
// <软件封面> </软件封面>
inline constexpr std::string_view kCoverStart = "<\xC8\xED\xBC\xFE\xB7\xE2\xC3\xE6>";
inline constexpr std::string_view kCoverEnd = "</\xC8\xED\xBC\xFE\xB7\xE2\xC3\xE6>";
// <安装后运行> </安装后运行>
inline constexpr std::string_view kRunAfterInstallStart = "<\xB0\xB2\xD7\xB0\xBA\xF3\xD4\xCB\xD0\xD0>";
inline constexpr std::string_view kRunAfterInstallEnd = "</\xB0\xB2\xD7\xB0\xBA\xF3\xD4\xCB\xD0\xD0>";
// <安装前结束进程> </安装前结束进程>
inline constexpr std::string_view kProcessesToEndStart = "<\xB0\xB2\xD7\xB0\xC7\xB0\xBD\xE1\xCA\xF8\xBD\xF8\xB3\xCC>";
inline constexpr std::string_view kProcessesToEndEnd = "</\xB0\xB2\xD7\xB0\xC7\xB0\xBD\xE1\xCA\xF8\xBD\xF8\xB3\xCC>";
// <创建桌面快捷方式> </创建桌面快捷方式>
inline constexpr std::string_view kShortcutSpecStart = "<\xB4\xB4\xBD\xA8\xD7\xC0\xC3\xE6\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD>";
inline constexpr std::string_view kShortcutSpecEnd = "</\xB4\xB4\xBD\xA8\xD7\xC0\xC3\xE6\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD>";
// <软件名称> </软件名称>
inline constexpr std::string_view kSoftwareNameStart = "<\xC8\xED\xBC\xFE\xC3\xFB\xB3\xC6>";
inline constexpr std::string_view kSoftwareNameEnd = "</\xC8\xED\xBC\xFE\xC3\xFB\xB3\xC6>";
// <安装出错打开指定网页> </安装出错打开指定网页>
inline constexpr std::string_view kErrorPageStart = "<\xB0\xB2\xD7\xB0\xB3\xF6\xB4\xED\xB4\xF2\xBF\xAA\xD6\xB8\xB6\xA8\xCD\xF8\xD2\xB3>";
inline constexpr std::string_view kErrorPageEnd = "</\xB0\xB2\xD7\xB0\xB3\xF6\xB4\xED\xB4\xF2\xBF\xAA\xD6\xB8\xB6\xA8\xCD\xF8\xD2\xB3>";

}  // namespace sfx::package::tags
