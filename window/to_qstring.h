// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <string_view>

// The window's texts are UTF-16 literals; Qt takes them as a QString.
inline QString toQString(std::u16string_view text)
{
    return QStringView(text).toString();
}
