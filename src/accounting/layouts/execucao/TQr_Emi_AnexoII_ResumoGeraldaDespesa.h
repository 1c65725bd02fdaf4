#pragma once
// Lei 4.320 Anexo II: the expense committed up to the competência by
// economic nature, from the summary rows of TBDESPFOR (REL '200', which the
// monthly "Atualizar" rebuilds), each amount in the column of its code's
// level: category, modality or element. A4 portrait. The annual-balance
// run prints it through imprimirResumoGeralDespesa.
//
//   imprimirResumoGeralDespesa(banco, kTituloAnexoIIResumo,
//                              [&](report::Report& r) { report::emitir(r, destino, pdf); });
#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"

#include <functional>
#include <memory>

namespace tavrin {

inline const QString kTituloAnexoIIResumo =
    QStringLiteral("ANEXO II - ESPECIFICAÇÃO DA DESPESA EMPENHADA - LEI 4320 de 1964");
inline const QString kSemDescricaoNatureza = QStringLiteral("SEM DESCRIÇÃO EM TABELAS");

// CODIGO, VLEMPMES, VLEMPATEMES and DESCR (TBNDESP, null when the code has
// none) of the rows with something committed, by code.
std::shared_ptr<report::MemoryRowSource> consultaResumoGeralDespesa(db::Database& banco);

// The layout of a row: the description cell and the column of its amount.
struct NivelNatureza {
    enum Coluna { Nenhuma, Elemento, Modalidade, Categoria };
    QString descricao;
    Coluna coluna = Nenhuma;
};
// descr: the registry's description, or null for a code it lacks.
NivelNatureza nivelNatureza(const QString& codigo, const std::optional<QString>& descr);

class TQr_Emi_AnexoII_ResumoGeraldaDespesa : public report::FramedReport {
public:
    TQr_Emi_AnexoII_ResumoGeraldaDespesa();
    Currency totalImpresso() const { return impresso_; }

private:
    struct Col {
        static constexpr double codigo = 0, descricao = 24, valores = 115, largura = 25;
    };
    void montarCabecalhoColunas();
    void montarDetalhe();
    void montarResumo();
    void reportStart() override { categoria_ = {}; }

    Currency categoria_, impresso_;
};

// The run of the annual balance: the rows, then the layout titled `titulo`
// (subtitle "EXERCÍCIO: " and the year of CompetenciaAtual), or the
// no-movement page when there are none, handed to `saida`. True when the
// layout printed.
bool imprimirResumoGeralDespesa(db::Database& banco, const QString& titulo,
                                const std::function<void(report::Report&)>& saida);

} // namespace tavrin
