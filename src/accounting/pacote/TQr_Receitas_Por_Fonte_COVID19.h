#pragma once
// "Demonstrativo do Relacionamento das Fontes de Recurso e Respectivas
// Contas Bancárias": the COVID-19 revenues (STN code beginning "1718991",
// mark 1 to 3) with their legal basis, resource and bank account, one ruled
// entry per row, no totals, the signature block at the end. A4 portrait.
//
//   TQr_Receitas_Por_Fonte_COVID19 rel(titulo, "COMPETÊNCIA: 032021");
//   rel.setRows(consultaReceitasPorFonteCovid(banco, TipoReceitasCovid::Execucao, "032021"));
#include "db/Database.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

inline const QString kTituloReceitasPorFonteCovid =
    QStringLiteral("Demonstrativo do Relacionamento das Fontes de Recurso e Respectivas Contas Bancárias");

enum class TipoReceitasCovid {
    Execucao = 0,      // "0": budget revenue collected up to the competência, pairs with a positive net amount
    ContasMarcadas = 1 // "1": the accounts linked to the revenue in the year and marked COVID
};

// CODIGO, CODIGOSTN, DESCR, COVID19, TPPAGO, FONTE, DESCRICAO, AGENCIA, CONTA
// (and CODCONTA, VALOR for the execution), by mark, revenue, resource, agency
// and account.
std::shared_ptr<report::MemoryRowSource> consultaReceitasPorFonteCovid(db::Database& banco, TipoReceitasCovid tipo,
                                                                       const QString& competencia);

// The legal basis of a revenue's mark; empty for any other mark.
QString fundamentoReceitaCovid(int covid19);

class TQr_Receitas_Por_Fonte_COVID19 : public report::FramedReport {
public:
    TQr_Receitas_Por_Fonte_COVID19(const QString& titulo, const QString& subtitulo);

private:
    struct Col {
        static constexpr double fundamento = 0, receita = 34, fonte = 90, conta = 140, largura = 50;
    };
};

} // namespace tavrin
