#include "accounting/msc/ArquivoMSC.h"

#include "core/ArquivoTexto.h"
#include "accounting/msc/LayoutDelimitado.h"
#include "accounting/msc/TemplateMSC.h"
#include "core/Currency.h"
#include "db/Query.h"

#include <array>
#include <map>
#include <optional>
#include <tuple>

namespace tavrin {

namespace {

// One pass over the journal: for each account, combination of
// complementary items and side (DC), the count and sum of its lines before
// the period, the same of the period's, and the sum of all of them up to
// its end. %1 the lines read, %2 those before the period, %3 the period's.
const QString kSqlUmaPassada = QStringLiteral(R"(
select CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_CO, DC,
       count(case when %2 then 1 end), sum(case when %2 then VALOR end),
       count(case when %3 then 1 end), sum(case when %3 then VALOR end), sum(VALOR)
  from TBLANCONTABIL
 where %1 and MSC_PO in (:poderes)
 group by CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_CO, DC)");

// Monthly: before the month (opening month 00 included), the month, up to
// its end; closing entries (TPMOVIMENTO 3) left out. Closing: the whole
// year before the closing entries, the closing entries, all of it.
const QString kSqlMensal =
    kSqlUmaPassada.arg(QStringLiteral("MMAA <= :competencia and TPMOVIMENTO < 3"),
                       QStringLiteral("MMAA < :competencia"), QStringLiteral("MMAA = :competencia"));
const QString kSqlEncerramento = kSqlUmaPassada.arg(
    QStringLiteral("TPMOVIMENTO <= 3"), QStringLiteral("TPMOVIMENTO < 3"), QStringLiteral("TPMOVIMENTO = 3"));

constexpr std::size_t kColunasChave = 12; // CONTABIL and the eleven items
enum ColunaPassada { pDC = kColunasChave, pQtdAntes, pAntes, pQtdPeriodo, pPeriodo, pFim };

// The municipality code of line 1: the first row of the managing units.
const QString kSqlCodigoMunicipio =
    QStringLiteral(R"(select first 1 CODMUNICIPIO from TBEMPRESA order by UND_GESTORA)");

enum Coluna { cConta, cPO, cFP, cDC, cFR, cCF, cNR, cND, cFS, cAI, cES, cCO, cTipo, cNatureza, cValor };

// Fixed order of the tags for an account without a template; CO stands for
// the complement in the federal layout, CF in the older one.
const QStringList kOrdemFixa = {"PO", "FP", "DC", "FR", "CO", "NR", "ND", "FS", "AI", "ES"};
const QStringList kOrdemFixaAntiga = {"PO", "FP", "DC", "FR", "CF", "NR", "ND", "FS", "AI", "ES"};

// A line of the file.
struct LinhaMSC {
    QString conta;
    QStringList pares; // value, tag, value, tag...
    Currency valor;
    int tipoValor = 1; // 1 beginning, 2 period change, 3 ending
    QString natureza;
};

LayoutDelimitado<LinhaMSC> layoutMSC(int pares, bool antigo)
{
    LayoutDelimitado<LinhaMSC> l{QStringLiteral("MSC"), {}};
    const auto texto = [](auto f) { return [f](const LinhaMSC& r) -> ValorCampo { return f(r); }; };
    l.campos.push_back({QStringLiteral("CONTA"), TipoCampo::Texto, texto([](const LinhaMSC& r) { return r.conta; })});
    for (int i = 0; i < pares * 2; ++i) {
        const QString nome = i % 2 == 0 ? QStringLiteral("IC%1").arg(i / 2 + 1)
                                        : (antigo ? QStringLiteral("TIPO%1").arg(i / 2 + 1, 2, 10, QChar(u'0'))
                                                  : QStringLiteral("TIPO%1").arg(i / 2 + 1));
        l.campos.push_back({nome, TipoCampo::Texto,
                            texto([i](const LinhaMSC& r) { return i < r.pares.size() ? r.pares[i] : QString(); })});
    }
    l.campos.push_back({antigo ? QStringLiteral("VALOR") : QStringLiteral("Valor"), TipoCampo::Valor,
                        [](const LinhaMSC& r) -> ValorCampo { return r.valor; }});
    l.campos.push_back({antigo ? QStringLiteral("TIPO_VALOR") : QStringLiteral("Tipo_valor"), TipoCampo::Texto,
                        texto([](const LinhaMSC& r) {
                            return r.tipoValor == 1   ? QStringLiteral("beginning_balance")
                                   : r.tipoValor == 2 ? QStringLiteral("period_change")
                                                      : QStringLiteral("ending_balance");
                        })});
    l.campos.push_back({antigo ? QStringLiteral("NATUREZA_VALOR") : QStringLiteral("Natureza_valor"), TipoCampo::Texto,
                        texto([](const LinhaMSC& r) { return r.natureza; })});
    return l;
}

// Pairs of the older layout, by exercise year.
int paresLeiauteAntigo(int ano)
{
    return ano == 2018 ? 4 : ano == 2019 ? 6 : 7;
}

QString coluna(const std::vector<db::Value>& r, int c)
{
    return r[std::size_t(c)].asString().trimmed();
}

// The value a tag writes for a journal row.
QString valorTag(const std::vector<db::Value>& r, const QString& tag, bool antigo, bool doTemplate)
{
    static const std::map<QString, int> colunas = {{"PO", cPO}, {"FP", cFP}, {"DC", cDC}, {"FR", cFR}, {"CF", cCF},
                                                   {"NR", cNR}, {"ND", cND}, {"FS", cFS}, {"AI", cAI}, {"ES", cES}};
    if (tag == u"CO") {
        // The complement of the source: its own column, else the detail the
        // journal keeps in CF; an account whose template asks for it gets
        // "no complement" rather than a missing item.
        // A line without source (a permanent one) has no complement either.
        QString co = coluna(r, cCO);
        if (co.isEmpty())
            co = coluna(r, cCF);
        if (co.isEmpty() && doTemplate && !coluna(r, cFR).isEmpty())
            co = QStringLiteral("0000");
        return co;
    }
    const auto it = colunas.find(tag);
    if (it == colunas.end())
        return {};
    const QString v = coluna(r, it->second);
    if (antigo || v.isEmpty())
        return v;
    // The federal codes are shorter than the journal's: the source without
    // its four-digit detail (kept from 2020), the revenue nature without the
    // system's two last digits, and the expense nature with eight digits (a
    // restos a pagar line keeps only up to the element: no sub-element).
    if (tag == u"FR")
        return v.left(4);
    if (tag == u"NR")
        return v.left(8);
    if (tag == u"ND")
        return v.left(8).leftJustified(8, u'0');
    return v;
}

} // namespace

QString sqlMsc(TipoMSC tipo)
{
    return tipo == TipoMSC::Encerramento ? kSqlEncerramento : kSqlMensal;
}

std::vector<std::vector<db::Value>> lerLinhasMsc(db::Database& banco, const QStringList& poderes, TipoMSC tipo,
                                                 const Competencia& competencia)
{
    db::Query q(banco);
    q.setSql(sqlMsc(tipo));
    if (tipo == TipoMSC::Mensal)
        q.bind("competencia", competencia.mmaaaa());
    std::vector<db::Value> codigos;
    for (const QString& p : poderes)
        codigos.emplace_back(p);
    q.bindList("poderes", codigos);

    // The engine's sides of one combination come as separate rows: the
    // balances join them (debits plus, credits minus), each side's
    // movements stay its own line. A combination is keyed as the engine
    // groups it: texts without their trailing blanks, a null apart.
    struct Combinacao {
        std::vector<db::Value> colunas;
        bool temAntes = false;
        Currency antes, fim;
    };
    using Chave = std::array<std::optional<QString>, kColunasChave>;
    std::map<Chave, Combinacao> combinacoes;
    std::vector<std::vector<db::Value>> linhas;
    const auto linha = [](const std::vector<db::Value>& colunas, int tipoValor, const db::Value& natureza,
                          const db::Value& valor) {
        std::vector<db::Value> l = colunas;
        l.emplace_back(tipoValor);
        l.push_back(natureza);
        l.push_back(valor);
        return l;
    };
    q.forEachRow([&](std::vector<db::Value>& r) {
        Chave chave;
        for (std::size_t c = 0; c < kColunasChave; ++c)
            if (!r[c].isNull()) {
                QString t = r[c].asString();
                while (t.endsWith(u' '))
                    t.chop(1);
                chave[c] = std::move(t);
            }
        Combinacao& k = combinacoes[chave];
        if (k.colunas.empty())
            k.colunas.assign(r.begin(), r.begin() + kColunasChave);
        const bool debito = r[pDC].asInteger() == 1;
        const auto comSinal = [debito](const db::Value& v) { return debito ? v.asCurrency() : -v.asCurrency(); };
        if (r[pQtdAntes].asInteger() > 0) {
            k.temAntes = true;
            k.antes += comSinal(r[pAntes]);
        }
        k.fim += comSinal(r[pFim]);
        if (r[pQtdPeriodo].asInteger() > 0)
            linhas.push_back(linha(k.colunas, 2, r[pDC], r[pPeriodo]));
    });
    for (const auto& [chave, k] : combinacoes) {
        if (k.temAntes)
            linhas.push_back(linha(k.colunas, 1, 1, k.antes));
        linhas.push_back(linha(k.colunas, 3, 3, k.fim));
    }
    return linhas;
}

void gerarMscCsv(db::Database& banco, const QString& arquivo, const QStringList& poderes, TipoMSC tipo,
                 const Competencia& competencia, const ProgressoArquivo& progresso)
{
    const auto avancar = [&](int posicao, int maximo) {
        if (progresso)
            progresso(posicao, maximo);
    };
    avancar(0, 0);
    if (const QString motivo = motivoSemLeiauteMSC(banco, competencia.ano()); !motivo.isEmpty())
        throw FalhaArquivo(motivo);
    const TemplateMSC modelo = lerTemplateMSC(banco, competencia.ano());
    const bool antigo = modelo.leiauteAntigo;
    const int pares = antigo ? paresLeiauteAntigo(competencia.ano()) : 6;
    const LayoutDelimitado<LinhaMSC> layout = layoutMSC(pares, antigo);

    // Rows that differ only in what the file does not show (the source
    // detail beyond FR's four digits, a complement in CO or in CF) are one
    // line of the file: summed here, so no key appears twice.
    using Chave = std::tuple<QString, QString, int, int>; // account, pairs, kind, nature
    std::map<Chave, std::pair<QStringList, Currency>> linhas;
    for (const auto& r : lerLinhasMsc(banco, poderes, tipo, competencia)) {
        const QString conta = coluna(r, cConta);
        const auto it = modelo.tagsPorConta.find(conta);
        const bool doTemplate = it != modelo.tagsPorConta.end();
        // The federal layout follows the template's order; the older one
        // has its fixed order.
        const QStringList& ordem = antigo ? kOrdemFixaAntiga : doTemplate ? it->second : kOrdemFixa;
        QStringList valores;
        for (const QString& tag : ordem) {
            const QString v = valorTag(r, tag, antigo, doTemplate);
            if (!v.isEmpty())
                valores << v << tag;
        }
        if (valores.size() > pares * 2)
            throw FalhaArquivo(QStringLiteral("A conta %1 tem %2 informações complementares preenchidas; o "
                                              "leiaute da MSC admite %3.")
                                   .arg(conta)
                                   .arg(valores.size() / 2)
                                   .arg(pares));
        const int tipoValor = r[cTipo].asInt();
        const int natureza = r[cNatureza].asInt();
        auto& [lista, valor] = linhas[Chave{conta, valores.join(u';'), tipoValor, natureza}];
        lista = valores;
        valor += r[cValor].asCurrency();
    }

    ArquivoTexto saida(arquivo, Codificacao::Windows1252);
    const QString municipio = banco.value(kSqlCodigoMunicipio).asString().trimmed();
    saida.escreverLinha(municipio + QStringLiteral("EX;") + QString::number(competencia.ano()) + u'-' +
                        (tipo == TipoMSC::Encerramento
                             ? QStringLiteral("13")
                             : QStringLiteral("%1").arg(competencia.mes(), 2, 10, QChar(u'0'))));
    QStringList cabecalho;
    for (const auto& c : layout.campos)
        cabecalho << c.nome;
    saida.escreverLinha(cabecalho.join(kSeparadorCampos));

    const int total = int(linhas.size());
    avancar(0, total);
    int posicao = 0;
    for (const auto& [chave, conteudo] : linhas) {
        LinhaMSC l;
        l.conta = std::get<0>(chave);
        l.pares = conteudo.first;
        l.tipoValor = std::get<2>(chave);
        const Currency v = conteudo.second;
        l.valor = v.abs();
        // Balances by their sign; movements by the lines' debit or credit.
        l.natureza = l.tipoValor == 2 ? (std::get<3>(chave) == 1 ? QStringLiteral("D") : QStringLiteral("C"))
                                      : (v < Currency() ? QStringLiteral("C") : QStringLiteral("D"));
        saida.escreverLinha(montarLinha(layout, l));
        avancar(++posicao, total);
    }
    saida.concluir();
}

} // namespace tavrin
