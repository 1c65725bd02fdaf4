#pragma once
// Qt's own texts (the buttons of the standard dialogs, the folder and file
// dialogs) in Brazilian Portuguese, from the translations installed with Qt.
class QCoreApplication;

namespace tavrin {

// Installs Qt's Portuguese translation and makes pt_BR the default locale.
// False when the translation files are not installed (the texts stay in
// English).
bool instalarTraducaoQt(QCoreApplication& app);

} // namespace tavrin
