#pragma once
// Lei 4.320 Anexo II, the revenue collected up to the competência by
// revenue code (TBRECFOR rows of every level as the monthly update left
// them): each code's amount in the column of its level, its description
// indented by level, and the sum of the category rows as the total.
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <QHash>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloEspecificacaoReceita =
    QStringLiteral("ANEXO II - ESPECIFICAÇÃO DA RECEITA - LEI 4320 de 1964");
inline const QString kReceitaNaoCadastrada = QStringLiteral("Código da receita não cadastrada no sistema - CADASTRE!");

// Where a revenue code prints: the column of its amount (none for a code
// that fits no level) and the blanks before its description.
struct NivelEspecificacaoReceita {
    enum Coluna { Nenhuma, Fonte, SubCategoria, Categoria };
    Coluna coluna = Nenhuma;
    int recuo = 0;
};
NivelEspecificacaoReceita nivelEspecificacaoReceita(const QString& codigo);

class TQr_Emi_EspecificacaoDaReceita : public report::FramedReport {
public:
    // `versaoReceita` the edition of the revenue table the codes are described with; the period line
    // "EXERCÍCIO: " + the year of `competencia` (MMAAAA).
    TQr_Emi_EspecificacaoDaReceita(db::Database& banco, const QString& versaoReceita, const QString& competencia);

protected:
    void reportStart() override;

private:
    db::Database& banco_;
    QString versaoReceita_;
    QHash<QString, QString> receitas_;
    Currency totalCategorias_;
};

} // namespace tavrin
