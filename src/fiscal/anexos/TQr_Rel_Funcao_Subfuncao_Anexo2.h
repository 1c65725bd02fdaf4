#pragma once
// The print of Anexo II, "Demonstrativo da Execução das Despesas Por
// Função/Subfunção" (report 202), A4 landscape: lines I, II and III and
// the função and subfunção lines under their registry captions, with each
// line's share of the total committed (b) and liquidated (d) and the
// balances of the dotação. The intra-budget breakdown (TIPO "0003") is
// not printed. It prints in the fiscal frame; its note starts from the
// fixed text on the restos a pagar column and the note written for the
// month (AII) follows on the next line.
//
//   TQr_Rel_Funcao_Subfuncao_Anexo2 rel(banco, sessaoRREO().valores().anexoII);
//   rel.setRows(consultaAnexoII(banco, cpf));
#include "db/Database.h"
#include "fiscal/anexos/MolduraFiscal.h"
#include "fiscal/anexos/ValoresRREO.h"
#include "report/RowSource.h"

#include <QHash>
#include <memory>
#include <vector>

namespace tavrin {

inline const QString kTituloAnexoII = QStringLiteral("Demonstrativo da Execução das Despesas Por Função/Subfunção");

// The operator's rows of report 202 below TIPO "0003", in print order.
std::shared_ptr<report::MemoryRowSource> consultaAnexoII(db::Database& banco, const QString& cpf);

// The codes of a registry and their captions, both trimmed (a later row
// of the same code wins).
QHash<QString, QString> registroCodigos(db::Database& banco, const QString& sql, const db::Params& parametros = {});

// What the print by função and subfunção shares with the check print by
// fonte (TQr_Rel_Funcao_Subfuncao_Fonte): the column header, the detail
// line's columns (eleven columns of 18,9 mm after a caption column of 69
// mm), the função and subfunção registries and the caption of a função line.
class ColunasAnexoII {
public:
    // The column header across the width, 16 mm high from y, its first
    // column captioned as given.
    static void cabecalho(report::Band& banda, double largura, double y, const QString& primeiraColuna);
    // The detail line, 4 mm high: a rule across the layout's page, the caption the
    // layout keeps in descricao, the values of the layout's current row and
    // their shares of the totals (a zero total prints "0,00"), the balances
    // of the dotação. The layout and its descricao and totais outlive the
    // band. Reads the função and subfunção registries.
    ColunasAnexoII(db::Database& banco, report::Band& banda, const report::Report& layout, const QString& descricao,
                   const ValoresAnexoII& totais);

    // The rule above a função line.
    report::Element* regua() const { return regua_; }
    const QHash<QString, QString>& subfuncoes() const { return subfuncoes_; }
    // A line's caption as its função makes it: on a função line (subfunção
    // "XXX" or "---") the caption of lines I, II and III or the função's
    // registry caption, and the rule above it unless the line is the first;
    // any other line none, without the rule.
    QString legendaFuncao(const report::Row& linha, bool primeira) const;
    // Line III (REFERENCIA1 "III") in bold on the shaded band, any other plain on white.
    void destacar(report::Band& banda, const report::Row& linha) const;

private:
    report::Element* regua_ = nullptr;
    std::vector<report::Element*> textos_;
    QHash<QString, QString> funcoes_, subfuncoes_;
};

class TQr_Rel_Funcao_Subfuncao_Anexo2 : public LayoutFiscal {
public:
    // Reads the função and subfunção registries; the totals divide the
    // share columns (a zero total prints "0,00").
    TQr_Rel_Funcao_Subfuncao_Anexo2(db::Database& banco, const ValoresAnexoII& totais);

    // The caption of the current row, as the line prints it.
    QString descricao() const { return descricao_; }

private:
    void reportStart() override;

    ValoresAnexoII totais_;
    QString descricao_;
    bool primeira_ = true;
};

} // namespace tavrin
