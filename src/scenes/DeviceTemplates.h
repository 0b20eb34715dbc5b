// The developer's layer of the main scene, as a scene editor would hold it: the notch and
// home-indicator decorations of a simulated phone, the on-screen log, the frame-time overlay,
// the keys that switch them and the screenshot tool. Registered as "Device/DeviceTools".
#pragma once

class GameObject;

namespace DeviceTemplates {

inline constexpr const char* ToolsPath = "Device/DeviceTools";
inline constexpr int DecorationOrder = 2000;  // over every layer of the game
inline constexpr int LogOrder = 2100;         // the log over the decorations

void Register();
GameObject* BuildDeviceTools();

}  // namespace DeviceTemplates
