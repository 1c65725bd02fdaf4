// The journal files of the competência: every line of the journal as the
// accounting rebuild last wrote it (never rebuilt here), and one line per
// financial-journal entry. January brings the year's opening lines of cash
// and bank accounts, each followed by its other leg; December the closing
// month 13. The executive's unit sends too the decree lines of the
// legislative unit of the same code, and in January its budget-law lines on
// the planning accounts.
#include "exports/sagres/GeradorSagres.h"

#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

namespace tavrin {

namespace {

// The month's lines of the unit. `:abertura` is month 00 of the year in
// January (null otherwise), `:encerramento` month 13 in December (null
// otherwise); `:legislativo` the legislative unit of the executive's code
// (null for any other unit), `:legislativoLoa` the same in January only.
const QString kSqlDiarioSagres = QStringLiteral(R"(
select NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, DC, VALOR, EXTRA, MMAA, PAR, UND_GESTORA, DIARIO_FIN,
       CLASSIFIC_DO
  from TBLANCONTABIL
 where (MMAA = :competencia or MMAA = :encerramento
        or (MMAA = :abertura and (CONTABIL starting with '111' or CONTABIL starting with '1135'
                                  or CONTABIL starting with '1212106')))
   and (UND_GESTORA = :unidade
        or (UND_GESTORA = :legislativo and HISTORICO like '%DECRETO%')
        or (UND_GESTORA = :legislativoLoa and HISTORICO starting with 'LOA'
            and substring(CONTABIL from 1 for 5) in ('51211', '51221', '52111', '52112', '52211', '61210', '61220',
                                                     '62110', '62211')))
 order by %1)");

// Every opening line of the year, where the other leg of a selected one is
// looked up.
const QString kSqlAberturaSagres = QStringLiteral(R"(
select NUMERO, PAR, DC, CONTABIL, VALOR, EXTRA, UND_GESTORA from TBLANCONTABIL where MMAA = :abertura)");

struct LadoAbertura {
    std::int64_t numero = 0;
    int dc = 0;
    QString unidade;
    ValorFixo contabil, valor, extra;
};

db::Value nuloSe(bool nulo, const QString& valor)
{
    return nulo ? db::Value() : db::Value(valor);
}

} // namespace

void GeradorSagres::abrirDiario(db::Query& q, QStringView ordem) const
{
    const QString mes = c_.competencia.left(2);
    const bool janeiro = mes == u"01";
    const QString legislativo =
        c_.unidadeGestora.startsWith(u'2') ? QStringLiteral("1") + c_.unidadeGestora.mid(1) : QString();
    q.setSql(kSqlDiarioSagres.arg(ordem));
    q.bind(QStringLiteral("competencia"), c_.competencia);
    q.bind(QStringLiteral("abertura"), nuloSe(!janeiro, QStringLiteral("00") + c_.ano()));
    q.bind(QStringLiteral("encerramento"), nuloSe(mes != u"12", QStringLiteral("13") + c_.ano()));
    q.bind(QStringLiteral("unidade"), c_.unidadeGestora);
    q.bind(QStringLiteral("legislativo"), nuloSe(legislativo.isEmpty(), legislativo));
    q.bind(QStringLiteral("legislativoLoa"), nuloSe(legislativo.isEmpty() || !janeiro, legislativo));
    q.open();
}

ResultadoSagres GeradorSagres::LancamentoContabil(const QString& local_sagres)
{
    ContadorSagres& contador = contadoresSagres().LancContabil;
    contador = {};
    return executar([&] {
        db::Database& banco = *c_.banco;
        // The opening lines by their pair, read once for the whole walk.
        std::map<int, std::vector<LadoAbertura>> abertura;
        if (c_.competencia.startsWith(u"01")) {
            db::Query a(banco);
            a.setSql(kSqlAberturaSagres);
            a.bind(QStringLiteral("abertura"), QStringLiteral("00") + c_.ano());
            a.open();
            for (; !a.eof(); a.next())
                abertura[a.field(QStringLiteral("PAR")).asInt()].push_back(
                    {a.field(QStringLiteral("NUMERO")).asInteger(), a.field(QStringLiteral("DC")).asInt(),
                     a.field(QStringLiteral("UND_GESTORA")).asString().trimmed(),
                     valorColuna(a.field(QStringLiteral("CONTABIL"))), a.field(QStringLiteral("VALOR")).asCurrency(),
                     valorColuna(a.field(QStringLiteral("EXTRA")))});
        }
        // The other leg of an opening line: the same pair, the other side,
        // of the same unit first and then the nearest line. Pairs are
        // numbered per month, so month 00 may hold the same pair twice.
        const auto outroLado = [&](std::int64_t numero, int par, int dc,
                                   const QString& unidade) -> const LadoAbertura* {
            const auto it = abertura.find(par);
            if (it == abertura.end())
                return nullptr;
            const LadoAbertura* melhor = nullptr;
            for (const LadoAbertura& l : it->second) {
                if (l.dc == dc)
                    continue;
                const auto chave = [&](const LadoAbertura& x) {
                    return std::pair{x.unidade != unidade, std::llabs(x.numero - numero)};
                };
                if (!melhor || chave(l) < chave(*melhor))
                    melhor = &l;
            }
            return melhor;
        };

        db::Query q(banco);
        abrirDiario(q, u"NUMERO");
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            for (const char* coluna : {"DIARIO_FIN", "CONTABIL", "DC", "EXTRA"})
                v[QString::fromLatin1(coluna)] = valorColuna(q.field(QString::fromLatin1(coluna)));
            v[QStringLiteral("VALOR")] = q.field(QStringLiteral("VALOR")).asCurrency();
            // The commitment's budget year, organ and number, as the
            // rebuild writes them at the head of the classification.
            const QString classificacao = q.field(QStringLiteral("CLASSIFIC_DO")).asString();
            v[QStringLiteral("ANO_EMPENHO")] = classificacao.mid(7, 4);
            v[QStringLiteral("ORGAO_EMPENHO")] = classificacao.mid(11, 5);
            v[QStringLiteral("NUMERO_EMPENHO")] = classificacao.left(7);
            arquivo.escrever(layoutLancamentoContabil(), v);
            ++contador.qtd;
            if (!q.field(QStringLiteral("MMAA")).asString().startsWith(u"00"))
                continue;
            // The other leg of the opening entry, under this line's journal
            // number and classification. A leg without its pair gives none.
            const int dc = q.field(QStringLiteral("DC")).asInt();
            if (const LadoAbertura* outro =
                    outroLado(q.field(QStringLiteral("NUMERO")).asInteger(), q.field(QStringLiteral("PAR")).asInt(), dc,
                              q.field(QStringLiteral("UND_GESTORA")).asString().trimmed())) {
                v[QStringLiteral("CONTABIL")] = outro->contabil;
                v[QStringLiteral("DC")] = outro->dc == 1 ? QStringLiteral("1") : QStringLiteral("2");
                v[QStringLiteral("VALOR")] = outro->valor;
                v[QStringLiteral("EXTRA")] = outro->extra;
                arquivo.escrever(layoutLancamentoContabil(), v);
            }
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::DiarioFinanceiro(const QString& local_sagres)
{
    ContadorSagres& contador = contadoresSagres().DiarioFinanceiro;
    contador = {};
    return executar([&] {
        db::Query q(*c_.banco);
        abrirDiario(q, u"DIARIO_FIN, NUMERO");
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        // The first line of each entry speaks for it; lines of no entry
        // (zero or empty) give none.
        std::int64_t anterior = 0;
        for (; !q.eof(); q.next()) {
            const std::int64_t diario = q.field(QStringLiteral("DIARIO_FIN")).asInteger();
            if (diario == anterior)
                continue;
            anterior = diario;
            v[QStringLiteral("DIARIO_FIN")] = diario;
            v[QStringLiteral("DATA")] = q.field(QStringLiteral("DATA")).asDate();
            for (const char* coluna : {"TIPO", "TPMOVIMENTO"})
                v[QString::fromLatin1(coluna)] = valorColuna(q.field(QString::fromLatin1(coluna)));
            // Cut before its line breaks become blanks, as the court reads it.
            v[QStringLiteral("HISTORICO")] = q.field(QStringLiteral("HISTORICO")).asString().left(150);
            arquivo.escrever(layoutDiarioFinanceiro(), v);
            ++contador.qtd;
        }
        arquivo.concluir();
    });
}

} // namespace tavrin
