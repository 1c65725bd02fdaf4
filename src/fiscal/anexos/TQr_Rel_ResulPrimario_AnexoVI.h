#pragma once
// The print of Anexo VI, "DEMONSTRATIVO DOS RESULTADOS PRIMÁRIO E NOMINAL"
// (report 205), A4 landscape, one layout for every exercise: a header per
// run of rows of one TIPO (its captions, rules, height and shade from the
// table cabecalhoAnexoVI), each row's caption and its seven amounts as they
// stand (an empty amount prints empty), the edition's total lines shaded.
//
//   TQr_Rel_ResulPrimario_AnexoVI rel(banco, contexto.parametros.texto("BM_FIM"));
//   rel.setRows(consultaAnexoVI(banco, cpf));
#include "fiscal/anexos/MolduraFiscal.h"
#include "report/RowSource.h"

#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace tavrin {

inline const QString kTituloAnexoVI = QStringLiteral("DEMONSTRATIVO DOS RESULTADOS PRIMÁRIO E NOMINAL");

// The operator's rows of report 205 in SEQUENCIA order.
std::shared_ptr<report::MemoryRowSource> consultaAnexoVI(db::Database& banco, const QString& cpf);

// The header of a group. Captions may hold {ano} (the exercise year),
// {anoAnterior} and {bimestre} (BM_FIM as MM/AAAA).
struct CabecalhoAnexoVI {
    QString descricao;
    QStringList coluna1;                  // two lines over column 1
    QString topo;                         // spanning columns 2 to 7, at the top
    QStringList centro;                   // two centred lines spanning columns 2 to 7
    std::array<QStringList, 4> colunas{}; // over columns 2 to 5 (up to three lines)
    QStringList colunas67;                // two lines spanning columns 6 and 7
    QString coluna6, coluna7;             // a bottom line each
    // Rules: after the description, between columns 1 and 2, between 4 and
    // 5, every rule (but the top of column 1), under the top span, across
    // the top of column 1.
    bool moldura = false, regra12 = false, regra45 = false, todas = false, sobTopo = false, topoColuna1 = false;
    bool sombreado = true;
    double altura = 0; // mm
};

// The header of a TIPO ("01" .. "11" read as a number); none outside 1..11.
std::optional<CabecalhoAnexoVI> cabecalhoAnexoVI(int tipo);
// The total lines shaded in the exercise year; none before 2018.
QStringList linhasSombreadasAnexoVI(const QString& ano);
// A caption with the year and bimester put in.
QString legendaAnexoVI(const QString& modelo, const QString& ano, const QString& bmFim);

class TQr_Rel_ResulPrimario_AnexoVI : public LayoutFiscal {
public:
    TQr_Rel_ResulPrimario_AnexoVI(db::Database& banco, const QString& bmFim);

private:
    void montarCabecalhoGrupo();
    void montarDetalhe();
    void aplicarCabecalho(report::Band& b, const CabecalhoAnexoVI& c);

    QString bmFim_;
    struct Elementos {
        report::Element *descricao, *topo, *coluna6, *coluna7;
        std::array<report::Element*, 2> coluna1, centro, colunas67;
        std::array<std::array<report::Element*, 3>, 4> colunas;
        std::array<report::Element*, 7> verticais; // after the description, then between columns
        report::Element *sobTopo, *sob67, *topoColuna1;
    } e_{};
};

} // namespace tavrin
