#pragma once
// The 27 files of the document-management system GED, one record layout
// each. Every record is framed by "000000" at both ends; between the frames
// the fields follow one another without separators, so each table lists
// only its fields and widths and leiauteGed() places them and the frames.
// Amounts are "0000000000000,00" (a negative one takes its "-" in one more
// position), but for the extra-budget files' "1234,56" right-aligned in
// blanks; dates DDMMAAAA, all fixed whatever the machine's settings.
#include "core/RecordLayout.h"

#include <vector>

namespace tavrin {

inline const QString kMolduraGed = QStringLiteral("000000");

// A field of a GED record: name, width, kind and the column it comes from
// (the column is the field's name unless given).
struct CampoGed {
    QString nome;
    int largura = 0;
    Kind kind = Kind::Text;
    QString coluna = {};
    QString constante = {}; // a fixed text instead of a column
};

// The record of file `arquivo`: frame, the fields in order, frame.
RecordLayout leiauteGed(const QString& arquivo, const std::vector<CampoGed>& campos);

// One file of the set: its name after unit and competência, and its layout.
struct ArquivoGed {
    QString nome;
    RecordLayout leiaute;
};

// The 27 files in the order they are written.
const std::vector<ArquivoGed>& arquivosGed();
const RecordLayout& leiauteArquivoGed(const QString& nome);

} // namespace tavrin
