import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import OrvikVpn

// The hint over a round icon button, made while the pointer rests on it. In a file of its own and
// loaded by its address, so the toolkit's controls load when a hint is first wanted, not with
// every screen that has an icon button.
ToolTip {
    property string hint

    text: hint
    delay: 500
    visible: hint !== ""
    Material.theme: OrvikColors.isDark ? Material.Dark : Material.Light
}
