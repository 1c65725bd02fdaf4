#include "statements/dcasp/DemonstracoesDCASP.h"

#include "db/Database.h"
#include "db/Query.h"
#include "execution/TravaPlanoContas.h"
#include "shell/ListaCodigos.h"
#include "statements/dcasp/BalancoFinanceiro.h"
#include "statements/dcasp/BalancoOrcamentario.h"
#include "statements/dcasp/VariacoesPatrimoniais.h"
#include "statements/dcasp/BalancoPatrimonial.h"
#include "statements/dcasp/FluxosCaixa.h"

#include <stdexcept>

namespace tavrin {

namespace {

const QString kSqlApagar = QStringLiteral("delete from TBREL_CONTABIL where RELATORIO = :relatorio");
const QString kSqlInserir = QStringLiteral(R"(
insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, TIPO, OPERADOR, REFERENCIA1, REFERENCIA3, DESC1,
                            VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06, DESC2, REFERENCIA2, SIT)
values (:relatorio, :sequencia, :tipo, :operador, :referencia1, :referencia3, :desc1, :v1, :v2, :v3, :v4, :v5, :v6,
        :desc2, :referencia2, :sit))");

constexpr int kTamanhoReferencia3 = 100;

const char* const kMsgSemTrava = "As demonstrações só são atualizadas por quem obteve a trava do plano de contas";

// The statement's rows replace the old ones in one transaction.
void gravar(db::Database& banco, const std::vector<LinhaDemonstracao>& linhas, const ContextoDemonstracao& c)
{
    banco.atomically([&](db::Transaction& t) {
        db::Query apagar(banco, &t);
        apagar.setSql(kSqlApagar);
        apagar.bind(QStringLiteral("relatorio"), c.relatorio);
        apagar.exec();
        db::Query q(banco, &t);
        for (std::size_t i = 0; i <= linhas.size(); ++i) {
            if (c.gancho && i == linhas.size() / 2)
                c.gancho(c.relatorio, EtapaDemonstracao::Gravando, QString());
            if (i == linhas.size())
                break;
            const LinhaDemonstracao& l = linhas[i];
            q.setSql(kSqlInserir);
            q.bind(QStringLiteral("relatorio"), c.relatorio)
                .bind(QStringLiteral("sequencia"), int(i + 1))
                .bind(QStringLiteral("tipo"), l.tipo)
                .bind(QStringLiteral("operador"), c.operador)
                .bind(QStringLiteral("referencia1"), l.semReferencia1 ? db::Value() : db::Value(l.referencia1))
                .bind(QStringLiteral("referencia2"), l.referencia2 ? db::Value(*l.referencia2) : db::Value())
                .bind(QStringLiteral("referencia3"), c.referencia3)
                .bind(QStringLiteral("desc1"), l.desc1);
            for (int k = 0; k < 6; ++k)
                q.bind(QStringLiteral("v%1").arg(k + 1), l.valores[k] ? db::Value(*l.valores[k]) : db::Value());
            auto texto = [](const QString& t) { return t.isEmpty() ? db::Value() : db::Value(t); };
            q.bind(QStringLiteral("desc2"), texto(l.desc2)).bind(QStringLiteral("sit"), texto(l.sit));
            q.exec();
        }
    });
}

} // namespace

QString referenciaUnidades(const QString& codigosSelecionados)
{
    return RotuloUnidades(codigosSelecionados).left(kTamanhoReferencia3);
}

std::vector<DemonstracaoDCASP>& demonstracoesDCASP()
{
    static std::vector<DemonstracaoDCASP> demonstracoes{
        {kRelatorioBalancoOrcamentario, kErroBalancoOrcamentario, GerarBalancoOrcamentarioDCASP},
        {kRelatorioBalancoFinanceiro, kErroBalancoFinanceiro, GerarBalancoFinanceiroDCASP},
        {kRelatorioBalancoPatrimonial, kErroBalancoPatrimonial, GerarBalancoPatrimonialDCASP},
        {kRelatorioVariacoesPatrimoniais, kErroVariacoesPatrimoniais, GerarVariacoesPatrimoniaisDCASP},
        {kRelatorioFluxosCaixa, kErroFluxosCaixa, GerarDemonstracaoFluxosCaixaDCASP},
    };
    return demonstracoes;
}

void GerarDemonstracao(db::Database& banco, const DemonstracaoDCASP& d, ContextoDemonstracao& c)
{
    c.relatorio = d.relatorio;
    try {
        const std::vector<LinhaDemonstracao> linhas = d.construir ? d.construir(c) : std::vector<LinhaDemonstracao>();
        gravar(banco, linhas, c);
    } catch (...) {
        // Never a partial statement: a failed one keeps no rows.
        banco.execute(kSqlApagar, {{"relatorio", d.relatorio}});
        throw;
    }
}

ResultadoDemonstracoes GerarDemonstracoesDCASP(db::Database& banco, const TravaPlanoContas& trava,
                                               const ParametrosDemonstracoes& p)
{
    if (!trava.obtida() || planoContasLivre(banco))
        throw std::logic_error(kMsgSemTrava);
    ResultadoDemonstracoes r;
    const QStringList unidades = CodigosDaLista(p.codigosSelecionados);
    for (const DemonstracaoDCASP& d : demonstracoesDCASP()) {
        ContextoDemonstracao c{
            banco,      p.anterior, p.competencia, unidades, referenciaUnidades(p.codigosSelecionados),
            p.operador, p.gancho};
        try {
            GerarDemonstracao(banco, d, c);
        } catch (...) {
            r.falhas += d.erro + QLatin1Char('\r');
        }
        r.consultas.emplace_back(d.relatorio, c.consultas);
    }
    return r;
}

} // namespace tavrin
