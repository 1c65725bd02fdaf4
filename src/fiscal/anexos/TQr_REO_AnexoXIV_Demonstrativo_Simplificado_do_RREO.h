#pragma once
// The print of Anexo XIV ("Demonstrativo Simplificado do Relatório Resumido
// da Execução Orçamentária"), A4 portrait, two pages: sections 1 to 6 end
// in "(Continua)", sections 7 to 12 start with "(Continuação)" and close
// with the frame's source line, note and signatures.
//
//   TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO rel(banco, EdicaoRREO::E2021);
//   rel.setRows(linhas); // report 209, SEQUENCIA order
//
// The page is a line plan (planoAnexoXIV): each printed line names the
// REFERENCIA1 of its row, so a row lands on its own line whatever its
// position (the 2018 rows lack the committed pension lines); a line with
// no row prints the plan's caption and zeros. The first edition (up to
// the 2019 exercise) prints one RCL line and the nominal result first; the
// second (10Ed) the three RCL lines, the primary result first and line
// 13.00 with its values.
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraFiscal.h"

#include <map>
#include <vector>

namespace tavrin {

inline const QString kTituloAnexoXIV =
    QStringLiteral("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA");

// How a line of the plan prints.
enum class FormaLinhaXIV {
    Titulo,    // the caption alone
    Valor,     // VALOR04
    Resultado, // VALOR02, VALOR03 and VALOR04 as a whole percentage
    Quatro,    // VALOR01 .. VALOR04
    Zeros,     // a fixed line: "0,00" in the four columns
    Minimo,    // VALOR02, the fixed minimum, VALOR04
    SoMinimo,  // the fixed minimum alone
    Apurado,   // VALOR03 and VALOR04
    Percentual // VALOR04 with "%"
};

struct LinhaPlanoXIV {
    int secao = 0;
    QString referencia1; // empty: a fixed line
    QString legenda;     // printed when the rows have no such line
    FormaLinhaXIV forma = FormaLinhaXIV::Valor;
    QString minimo; // the fixed "% Mínimo a Aplicar" text
    bool negrito = false;
};

// The lines of the layout edition (second: the 10Ed class) for the rows of
// the exercise's edition.
std::vector<LinhaPlanoXIV> planoAnexoXIV(bool segundaEdicao, EdicaoRREO linhas);

class TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO : public LayoutFiscal {
public:
    TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO(db::Database& banco, EdicaoRREO edicao, bool segundaEdicao);

    const std::vector<LinhaPlanoXIV>& plano() const { return plano_; }

private:
    void reportStart() override;
    QString legenda(const LinhaPlanoXIV& l) const;
    QString valor(const LinhaPlanoXIV& l, int coluna, const QString& mascara, const QString& sufixo = {}) const;

    std::vector<LinhaPlanoXIV> plano_;
    std::map<QString, int> porReferencia_; // REFERENCIA1 -> row
};

} // namespace tavrin
