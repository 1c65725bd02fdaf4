#pragma once
// What the six budget-annex forms share, printed by the LOA emission with
// the proposal and by the annual balance with the executed amounts: the
// registry descriptions read once when a form starts printing, the organ
// heading lines, and the frame (title and subtitle, "Página : n/N", the
// signature block only when the caller asks for it).
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <QHash>
#include <QString>

namespace tavrin {

namespace db {
class Database;
}

// The registries the forms describe their codes with.
enum class RegistroLOA { Natureza, Orgao, Funcao, Subfuncao, Programa, Acao };

// CODIGO -> DESCR of a registry (codes and descriptions trimmed).
QHash<QString, QString> descricoesRegistroLOA(db::Database& banco, RegistroLOA registro);
// CODIGO -> PODER of the organs.
QHash<QString, QString> poderesOrgaosLOA(db::Database& banco);
// CODIGO -> DESCR of the sources: the row of `versao` where a code has one, another edition's otherwise.
QHash<QString, QString> descricoesFonteLOA(db::Database& banco, const QString& versao);

// The two heading lines of an organ: "02.0000-EXECUTIVO" ("-LEGISLATIVO"
// when its PODER is "1") and "02.0001-" + its description; both empty for
// an organ the registry lacks.
struct CabecalhoOrgaoLOA {
    QString poder, orgao;
};
CabecalhoOrgaoLOA cabecalhoOrgaoLOA(const QString& orgao, const QHash<QString, QString>& descricoes,
                                    const QHash<QString, QString>& poderes);

inline const QString kMoedaAnexoLOA = QStringLiteral(" ###,###,##0.00");
inline const QString kMoedaTotalLOA = QStringLiteral("#,##0.00");

// The base of the budget-annex forms. `assinaturas` (OpcaoImpressao1): the
// LOA prints them without the signature block, the annual balance with it.
class AnexoOrcamentoLOA : public report::FramedReport {
public:
    bool assinaturas() const { return assinaturas_; }

protected:
    AnexoOrcamentoLOA(db::Database& banco, const QString& nome, bool assinaturas,
                      const report::PageSetup& setup = report::PageSetup::a4Portrait());
    // Adds the signature block to the band when the caller asked for it.
    void assinaturasEm(report::Band& band, double y);
    // The organ group of the forms by organ: each organ on a new page under
    // its two heading lines and the frame of the column captions, which the
    // form places from kTopoColunas down. lerOrgaos() reads the organs when printing starts.
    report::Group& grupoOrgao();
    void lerOrgaos();
    static constexpr double kTopoColunas = 12;

    db::Database& banco_;
    QHash<QString, QString> orgaos_, poderes_;

private:
    bool assinaturas_;
};

} // namespace tavrin
