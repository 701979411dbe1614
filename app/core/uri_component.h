#pragma once

#include <QString>

// Text as one component of a URI: every character except the ASCII letters and digits and
// - _ . ! ~ * ' ( ) becomes the %XX escapes of its UTF-8 bytes, as encodeURIComponent does in a
// browser. Whatever the text holds, the result cannot end or split the component it is put in.
QString encodeUriComponent(const QString &text);
