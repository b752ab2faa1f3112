// The store's state in the game's own words, short enough for the top bar and the settings panel.
#include "game/flow/save_state_text.hpp"

namespace game {

std::string_view SaveStateText::Short(host::PreferenceSaveStatus status) {
    switch (status) {
    case host::PreferenceSaveStatus::Saving:
        return "本地保存";
    case host::PreferenceSaveStatus::HeldBack:
    case host::PreferenceSaveStatus::ReadOnly:
    case host::PreferenceSaveStatus::WaitingForFile:
        return "保存暂缓";
    case host::PreferenceSaveStatus::MemoryOnly:
        break;
    }
    return "未存档";
}

std::string_view SaveStateText::Detail(host::PreferenceSaveStatus status) {
    switch (status) {
    case host::PreferenceSaveStatus::Saving:
        return "进度保存在这台设备上";
    case host::PreferenceSaveStatus::HeldBack:
        return "存档被占用或磁盘已满，稍后自动重试";
    case host::PreferenceSaveStatus::ReadOnly:
        return "存档只读，能写入时自动保存";
    case host::PreferenceSaveStatus::WaitingForFile:
        return "暂时读不到存档，能读到时自动合并";
    case host::PreferenceSaveStatus::MemoryOnly:
        break;
    }
    return "没有可用的存档，关闭后进度不会保留";
}

} // namespace game
