#pragma once
// The frame every SIAI text annex shares: the file (Windows-1252, CR LF
// after every record, written under a temporary name and renamed only when
// complete), the header, the trailer and the ten-digit sequence number that
// ends every record (1 for the header, the count of records for the
// trailer, or the last record's number where the annex's frame says so). Each annex gives its code and filler widths as a row of the
// table below and its detail records as RecordLayout tables whose column
// "SEQUENCIA" the frame answers.
//
//   ArquivoAnexoSiai a(caminho, molduraSiai2020(QStringLiteral("A03_")), cabecalhoSiai(valores));
//   a.escrever(kRegistroA03, MapaValores{...});
//   a.concluir();   // the trailer, then the file in place
#include "core/RecordLayout.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace tavrin {

// One annex's frame: its code, the blanks of its header before the
// sequence number, and its trailer's type and blanks.
struct MolduraAnexoSiai {
    QString codigo; // "A03_"
    int brancosCabecalho = 0;
    QString tipoTrailer; // "9"; "10" in A06_ (two-digit detail types), "99" in A12_
    int brancosTrailer = 0;
    // The header type is "0 " (a blank before the code): A12_ only.
    bool brancoAposTipo = false;
    // The trailer carries the last record's number instead of the next
    // (A04_ before 2020).
    bool trailerRepeteSequencia = false;
};

// The frames of the 2020 text annexes.
const std::vector<MolduraAnexoSiai>& moldurasSiai2020();
// The frame of the code; std::logic_error for a code the table lacks.
const MolduraAnexoSiai& molduraSiai2020(const QString& codigo);

// What the header carries besides the annex.
struct CabecalhoSiai {
    QString periodo;       // year and bimester, "202003"
    QString tipoArquivo;   // "O" original, "R" regeneration
    QDateTime momento;     // written dd/MM/yyyy and HH:mm:ss
    QString codigoUnidade; // "Código TCE/RN", exactly four characters
    QString nomeEntidade;  // blanks to 100 on the right, cut at 100
};

inline const QString kMsgCodigoUnidadeSiai = QStringLiteral("O Código TCE/RN deve ter 4 letras ou algarismos.");
// Four letters or digits: the court reads the code at fixed positions, and
// nothing else belongs in a unit code.
bool codigoUnidadeSiaiValido(const QString& codigo);

RecordLayout layoutCabecalhoSiai(const MolduraAnexoSiai& moldura);
RecordLayout layoutTrailerSiai(const MolduraAnexoSiai& moldura);

// The name of the annex's file in the folder: folder/A03_202003.TXT.
QString arquivoAnexoSiai(const QString& pasta, const QString& codigo, const QString& periodo);

class ArquivoAnexoSiai {
public:
    // Creates the file under its temporary name and writes the header;
    // FalhaArquivo for a unit code that is not four characters.
    ArquivoAnexoSiai(const QString& caminho, const MolduraAnexoSiai& moldura, const CabecalhoSiai& cabecalho);
    // The same with a header of the annex's own (annex 14 and its people
    // file), fed the columns of layoutCabecalhoSiai().
    ArquivoAnexoSiai(const QString& caminho, const MolduraAnexoSiai& moldura, const CabecalhoSiai& cabecalho,
                     const RecordLayout& layoutCabecalho);

    // A detail record numbered next; its column "SEQUENCIA" is that number.
    void escrever(const RecordLayout& layout, const ValoresRegistro& valores);
    void escrever(const RecordLayout& layout, const MapaValores& valores);
    // A record outside the file's sequence (annex 14's invoices): it ends
    // with `numero` and the next numbered record does not count it.
    void escreverForaDaSequencia(const RecordLayout& layout, const MapaValores& valores, std::int64_t numero);
    // The number the next record will carry.
    int proximaSequencia() const { return sequencia_ + 1; }
    // Writes the trailer and puts the file in place.
    void concluir();

private:
    MolduraAnexoSiai moldura_;
    ArquivoRegistros arquivo_;
    int sequencia_ = 1; // the header's
};

} // namespace tavrin
