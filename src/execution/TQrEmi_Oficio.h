#pragma once
// The reallocation letter: the executive's authorisation of the transfers of
// one letter number ("Ofício Nº: NNNN/AAAA   de  " and its date), one block
// per organ with each line's funcional programática, expense nature and the
// amount under "Anulado - R$" or "Suplementado - R$" (each reallocation code
// its annulments, then its supplement closed by a rule), the organ's totals,
// the letter's totals, the place and date, and the manager's signature over
// "PREFEITO(A) CONSTITUCIONAL". A4 portrait.
//
//   const auto [razaoSocial, gestor] = unidadeEGestor(banco, ctx().UnidadeGestora);
//   TQrEmi_Oficio rel(razaoSocial, gestor);  rel.setRows(consultaOficio(banco, "0012"));
#include "core/Currency.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>
#include <utility>

namespace tavrin {

namespace db {
class Database;
}

// The lines of one letter, by organ, função, subfunção, programa, ação, code
// and kind, with the organ's DESCR_ORGAO and the expense nature's DESCR_NDESP.
std::shared_ptr<report::MemoryRowSource> consultaOficio(db::Database& banco, const QString& oficio);

// The managing unit's name (RAZSOC) and manager (GESTOR) from tbEmpresa.
std::pair<QString, QString> unidadeEGestor(db::Database& banco, const QString& unidade);

class TQrEmi_Oficio : public report::FramedReport {
public:
    TQrEmi_Oficio(const QString& razaoSocial, const QString& gestor);

    // Annulled and supplemented of the last summary.
    Currency totalAnulado() const { return impressoAnulado_; }
    Currency totalSuplementado() const { return impressoSuplementado_; }

protected:
    void reportStart() override;

private:
    struct Col {
        static constexpr double funcional = 0, natureza = 62, anulado = 135, suplementado = 162, largura = 26;
    };
    void montarTitulo();
    void montarOrgao();
    void montarDetalhe();
    void montarResumo(const QString& razaoSocial, const QString& gestor);

    Currency anuladoOrgao_, suplementadoOrgao_, anulado_, suplementado_;
    Currency impressoAnulado_, impressoSuplementado_;
    QString data_; // the first row's date, under the title and in the summary
};

} // namespace tavrin
