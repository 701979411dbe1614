import QtQuick
import OrvikVpn

// The terms of service or the privacy policy until their pages exist: the title and a way back.
OrvikScaffold {
    id: page

    // The text key of the page's title: "terms" or "privacy".
    property string titleKey: "terms"

    objectName: "legalPlaceholderPage"
    // A plain page: the title alone, on the bare background.
    stars: false
    title: qsTrId(page.titleKey)
}
