#include "fiscal/emissao/DespesaFuncaoSubfuncaoFonte.h"

#include "core/Funcoes.h"
#include "db/Query.h"
#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"
#include "fiscal/anexos/DespesaRREO.h"
#include "shell/ConsultasValor.h"
#include "shell/TdmRelFinanceiro.h"

#include <optional>

namespace tavrin {

namespace {

// The classification a row sums: the section (intra-budget or not) and,
// from the função rows on, the função, subfunção and fonte.
struct Escopo {
    bool intra = false;
    std::optional<QString> funcao, subfuncao, fonte;
};

using SomaDoEscopo = std::function<ColunasDespesa(const Escopo&)>;
using Classificacoes = std::function<std::vector<std::tuple<QString, QString, QString>>(bool intra)>;

class Montagem {
public:
    Montagem(SomaDoEscopo soma, LinhasAnexo& linhas) : soma_(std::move(soma)), linhas_(linhas) {}

    LinhaAnexo& linha(const QString& tipo, const QString& ref, const QString& desc, const QString& funcao,
                      const QString& subfuncao, const QString& fonte, const std::optional<Escopo>& escopo)
    {
        LinhaAnexo& l = linhas_.adicionar(std::nullopt, tipo, ref, desc);
        l.sit = CompletarZeros(contador_++, 5);
        l.outras[QStringLiteral("FUNCAO")] = funcao;
        l.outras[QStringLiteral("SUBFUNCAO")] = subfuncao;
        l.outras[QStringLiteral("FONTE")] = fonte;
        if (escopo) {
            const ColunasDespesa v = soma_(*escopo);
            for (std::size_t k = 0; k < v.size(); ++k)
                l.valor[k] = v[k];
        }
        return l;
    }

    // A função row when the função changes, a subfunção row when the pair
    // changes (two funções sharing the adjoining subfunção code each get
    // their own), and the fonte row.
    void detalhar(const QString& tipo, bool intra, const std::vector<std::tuple<QString, QString, QString>>& triplas)
    {
        std::optional<QString> funcaoAnterior, subfuncaoAnterior;
        for (const auto& [f, s, x] : triplas) {
            if (funcaoAnterior != f)
                linha(tipo, {}, {}, f, kSubfuncaoTotal, kSubfuncaoTotal, Escopo{intra, f, {}, {}});
            if (funcaoAnterior != f || subfuncaoAnterior != s)
                linha(tipo, {}, {}, f, s, kSubfuncaoTotal, Escopo{intra, f, s, {}});
            linha(tipo, {}, {}, f, s, x, Escopo{intra, f, s, x});
            funcaoAnterior = f;
            subfuncaoAnterior = s;
        }
    }

private:
    SomaDoEscopo soma_;
    LinhasAnexo& linhas_;
    int contador_ = 0;
};

LinhasAnexo montarLinhas(const SomaDoEscopo& soma, const Classificacoes& classificacoes)
{
    LinhasAnexo linhas;
    Montagem m(soma, linhas);
    const QString t1 = QStringLiteral("0001"), t2 = QStringLiteral("0002");
    m.linha(t1, QStringLiteral("I"), QStringLiteral("DESPESAS (EXCETO INTRA-ORÇAMENTÁRIAS) (I)"), kFuncaoTotal,
            kSubfuncaoTotal, kSubfuncaoTotal, Escopo{false, {}, {}, {}});
    m.detalhar(t1, false, classificacoes(false));
    m.linha(t2, QStringLiteral("II"), QStringLiteral("DESPESAS (INTRA-ORÇAMENTÁRIAS) (II)"), kFuncaoIntra,
            kSubfuncaoIntra, kSubfuncaoIntra, Escopo{true, {}, {}, {}});
    m.detalhar(t2, true, classificacoes(true));
    LinhaAnexo& iii = m.linha(QStringLiteral("0003"), QStringLiteral("III"), QStringLiteral("TOTAL (III) = (I+II)"),
                              kFuncaoTotal, kSubfuncaoTotal, kSubfuncaoTotal, std::nullopt);
    const LinhaAnexo& i = linhas.achar(QStringLiteral("I"));
    const LinhaAnexo& ii = linhas.achar(QStringLiteral("II"));
    for (int k = 0; k < 8; ++k)
        iii.valor[std::size_t(k)] = i.v(k) + ii.v(k);
    return linhas;
}

// The sums of one row, one statement each, as the report defines them.
class SomasPorLinha {
public:
    SomasPorLinha(const ContextoAnexo& c, int& consultas)
        : c_(c), bimestre_(mesesDoBimestre(c.competencia)), ultimo_(ultimoBimestre(c)), consultas_(consultas)
    {}

    ColunasDespesa operator()(const Escopo& e)
    {
        const QString escopo = clausula(e);
        const QString empenhos = QStringLiteral("select NEMP from TBEMPENHO where MMAA <= :competencia") + escopo;
        const QString bimestre = QStringLiteral(" and MMAA in (:mes1, :mes2)");
        SomasDespesa s;
        s.dotacaoInicial = somar(QStringLiteral("select sum(VL_LEIATUAL) soma_valor from TBLOADESPESAS "
                                                "where ANOLOA = :ano") +
                                     escopo,
                                 e);
        s.creditos = somar(QStringLiteral("select sum(VALOR) soma_valor from TBDECRETO "
                                          "where TIPO in ('S', 'E', 'X') and MMAA <= :competencia") +
                               escopo,
                           e) +
                     somar(QStringLiteral("select sum(VALOR) soma_valor from TBREMANEJAMENTO "
                                          "where TIPO = 'S' and MMAA <= :competencia") +
                               escopo,
                           e);
        s.reducoes = somar(QStringLiteral("select sum(VALOR) soma_valor from TBDECRETO "
                                          "where TIPO = 'A' and MMAA <= :competencia") +
                               escopo,
                           e) +
                     somar(QStringLiteral("select sum(VALOR) soma_valor from TBREMANEJAMENTO "
                                          "where TIPO = 'A' and MMAA <= :competencia") +
                               escopo,
                           e);
        s.empenhadoBimestre = somar(
            QStringLiteral("select sum(VALOR) soma_valor from TBEMPENHO where MMAA is not null") + bimestre + escopo,
            e);
        s.empenhado =
            somar(QStringLiteral("select sum(VALOR) soma_valor from TBEMPENHO where MMAA <= :competencia") + escopo, e);
        const auto movimento = [&](const char* tabela, bool noBimestre) {
            return somar(QStringLiteral("select sum(VALOR) soma_valor from %1 where EMPENHO in (%2)")
                                 .arg(QLatin1String(tabela), empenhos) +
                             (noBimestre ? bimestre : QStringLiteral(" and MMAA <= :competencia")),
                         e);
        };
        s.anuladoBimestre = movimento("TBESTORNOEMP", true);
        s.anulado = movimento("TBESTORNOEMP", false);
        s.liquidadoBimestre = movimento("TBLIQUIDACAO", true);
        s.estornadoBimestre = movimento("TBESTORNOLIQ", true);
        s.liquidado = movimento("TBLIQUIDACAO", false);
        s.estornado = movimento("TBESTORNOLIQ", false);
        const QString pagamentos = QStringLiteral("select sum(VL_EMP) soma_valor from TBCAIXA where RD = 2 and OE = 1 "
                                                  "and TPLANCAMENTO = %1 and MMAA <= :competencia and NEMP in (%2)");
        s.pago = somar(pagamentos.arg(QStringLiteral("1"), empenhos), e);
        s.pagoEstornado = somar(pagamentos.arg(QStringLiteral("2"), empenhos), e);
        return colunasDespesa(s, ultimo_);
    }

private:
    static QString clausula(const Escopo& e)
    {
        QString t = e.intra ? QStringLiteral(" and substring(NDESP from 3 for 2) = '91'")
                            : QStringLiteral(" and substring(NDESP from 3 for 2) <> '91'");
        if (e.funcao)
            t += QStringLiteral(" and FUNCAO = :funcao");
        if (e.subfuncao)
            t += QStringLiteral(" and SUBFUNCAO = :subfuncao");
        if (e.fonte)
            t += QStringLiteral(" and FONTE = :fonte");
        return t;
    }

    Currency somar(const QString& sql, const Escopo& e)
    {
        db::Params todos{{"ano", c_.ano},
                         {"competencia", c_.competencia},
                         {"mes1", bimestre_.value(0)},
                         {"mes2", bimestre_.value(1)},
                         {"funcao", e.funcao.value_or(QString())},
                         {"subfuncao", e.subfuncao.value_or(QString())},
                         {"fonte", e.fonte.value_or(QString())}};
        db::Params usados;
        for (auto& p : todos)
            if (sql.contains(u':' + p.first))
                usados.push_back(p);
        ++consultas_;
        return ConsultarValor(sql, usados);
    }

    const ContextoAnexo& c_;
    QStringList bimestre_;
    bool ultimo_;
    int& consultas_;
};

const QString kSqlClassificacoes = QStringLiteral(R"(
select FUNCAO, SUBFUNCAO, FONTE from TBLOADESPESAS
 where ANOLOA = :ano and substring(NDESP from 3 for 2) %1 '91'
 group by FUNCAO, SUBFUNCAO, FONTE order by FUNCAO, SUBFUNCAO, FONTE)");

} // namespace

ResultadoPorFonte montarDespesaFuncaoSubfuncaoFonte(db::Database& banco, const ContextoAnexo& c)
{
    const DespesaRREO despesa = DespesaRREO::ler(banco, c, true);
    const bool ultimo = ultimoBimestre(c);
    ResultadoPorFonte r;
    r.consultas = despesa.consultas();
    r.linhas = montarLinhas(
        [&](const Escopo& e) {
            return colunasDespesa(despesa.somar([&e](const ClasseDespesa& k) {
                return k.intraOrcamentaria() == e.intra && (!e.funcao || k.funcao == *e.funcao) &&
                       (!e.subfuncao || k.subfuncao == *e.subfuncao) && (!e.fonte || k.fonte == *e.fonte);
            }),
                                  ultimo);
        },
        [&](bool intra) { return despesa.triplasDotadas(intra); });
    return r;
}

ResultadoPorFonte montarDespesaFuncaoSubfuncaoFontePorLinha(db::Database& banco, const ContextoAnexo& c)
{
    const auto financeiro = db::sharedModule<TdmRelFinanceiro>(banco);
    ResultadoPorFonte r;
    SomasPorLinha somas(c, r.consultas);
    r.linhas = montarLinhas(std::ref(somas), [&](bool intra) {
        std::vector<std::tuple<QString, QString, QString>> v;
        db::Query q(banco);
        q.setSql(kSqlClassificacoes.arg(intra ? QStringLiteral("=") : QStringLiteral("<>")));
        q.bind(QStringLiteral("ano"), c.ano);
        q.open();
        ++r.consultas;
        for (; !q.eof(); q.next())
            v.emplace_back(q.field(0).asString().trimmed(), q.field(1).asString().trimmed(),
                           q.field(2).asString().trimmed());
        return v;
    });
    return r;
}

ResultadoPorFonte GerarDespesaFuncaoSubfuncaoFonte(db::Database& banco, const ContextoAnexo& c, int relatorio)
{
    ResultadoPorFonte r = montarDespesaFuncaoSubfuncaoFonte(banco, c);
    gravarAnexo(banco, relatorio, c.cpf, r.linhas);
    return r;
}

} // namespace tavrin
