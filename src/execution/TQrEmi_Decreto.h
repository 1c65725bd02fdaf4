#pragma once
// The decree as the legal act: heading, preamble, one article per kind of
// credit (types X, S, E, A in that order) with the amount in figures and in
// words and its lines grouped by órgão and action, the articles of cover,
// the closing article and the signature block. One decree per page group.
//
//   auto linhas = consultaDecretoImpressao(banco, "0001", "2021", ctx().UnidadeGestora);
//   TQrEmi_Decreto rel(1);  rel.setRows(linhas);  report::writePdf(rel.prepararComTotal(), pdf);
#include "core/Currency.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// The lines of decree `numero`/`ano` (empty numero: every decree of the
// year), ordered numero, ano, tipo desc, orgao, acao, ndesp, fonte, with
// DESCR_ORGAO, DESCR_ACAO, DESCR_NDESP, the law's LEI_TIPO, LEI_DATA and
// LEI_DECRETO, and the unit's CIDADE, PREFEITO and RAZSOC.
std::shared_ptr<report::MemoryRowSource> consultaDecretoImpressao(db::Database& banco, const QString& numero,
                                                                  const QString& ano, const QString& unidade);

// The article texts, for the layout and its tests.
QString artigoDecreto(int n, QChar tipo, int tipoLei, Currency total);
QString artigoCobertura(int n, int fonte, Currency total); // 0 surplus, 1 excess, 2 credit operation
QString artigoVigencia(int n);

class TQrEmi_Decreto : public report::FramedReport {
public:
    // 1: one decree, "Página: n/total"; 2: all decrees, no page number.
    explicit TQrEmi_Decreto(int modoRelatorioDecreto = 1);
    QString totalPaginas;
    // Prepared once to count the pages into totalPaginas, then again.
    report::Document prepararComTotal();

protected:
    void reportStart() override;

private:
    void montarDecreto();
    void montarGrupos();
    void montarRodapeDecreto();
    void totaisDoDecreto();

    int modo_;
    int artigo_ = 1;
    Currency totalTipo_[4]; // S, A, E, X of the decree
    Currency cobertura_[3]; // SF, EA, OC of the decree
    Currency somaOrgao_, somaAcao_, somaTipo_;
    report::Element* artigoTipo_ = nullptr;
    report::Element* cobertura[3] = {};
    report::Element* vigencia = nullptr;
};

// The supplementation limits of the year's budget law.
struct InformacoesSuplementacao {
    bool temLei = false;
    Currency valorLei, percentual, autorizado, suplementadoAD, saldoAD, superavit, suplementadoSF, saldoSF;
    QString pctAD, pctSF, restanteAD, restanteSF; // empty when the divisor is 0
};
InformacoesSuplementacao lerInformacoesSuplementacao(db::Database& banco);

class TQrRelInformacoesPercentuaisSuplementacao : public report::FramedReport {
public:
    TQrRelInformacoesPercentuaisSuplementacao(const InformacoesSuplementacao& info, const QString& ano);
};

} // namespace tavrin
