#include "planning/TrabalhoLOA.h"

#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Query.h"
#include "planning/IndicesLOA.h"
#include "planning/LeiturasLOA.h"
#include "planning/LinhasRel01.h"

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavrin {

namespace {

const QString kSqlManutencao = QStringLiteral(R"(delete from TBREL01 where OPERADOR = :operador)");
const QString kSqlGrafico = QStringLiteral(R"(
select DESC0, VALOR01 from TBREL01 where REL = :rel and OPERADOR = :operador order by FONTE, SIT)");

const QString V1 = QStringLiteral("VALOR01"), V2 = QStringLiteral("VALOR02"), V3 = QStringLiteral("VALOR03");

QString sitTrabalho(int n)
{
    // SIT holds three digits: past 999 the numbers wrap rather than fail the whole run.
    return CompletarZeros(n % 1000, 3);
}

// The kind of an appropriation is the TIPO of its action; an action missing
// from the registry would drop the amount from every column, so the run
// stops before printing and names it.
QString tipoDaAcao(const DescricoesLOA& tipos, const LinhaDotacaoLOA& d)
{
    const auto it = tipos.constFind(d.ACAO);
    if (it == tipos.constEnd())
        throw std::runtime_error(QStringLiteral("A ação %1 da dotação %2.%3.%4.%5.%6 (natureza %7) não está "
                                                "cadastrada. Cadastre a ação antes de emitir os relatórios da L.O.A.")
                                     .arg(d.ACAO, d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP)
                                     .toStdString());
    return it.value();
}

QString colunaPorTipoTrabalho(const QString& tipo)
{
    if (tipo == QLatin1String("P"))
        return V1;
    if (tipo == QLatin1String("A"))
        return V2;
    if (tipo == QLatin1String("E"))
        return V3;
    return {};
}

// The row of `chave`; a new one is numbered in order of arrival under TIPO "0000".
LinhasRel01::Linha& linhaNumerada(LinhasRel01& linhas, const QString& chave, int& n, bool* nova = nullptr)
{
    bool criada = false;
    auto& l = linhas.obter(chave, &criada);
    if (criada) {
        l[QStringLiteral("TIPO")] = QStringLiteral("0000");
        l[QStringLiteral("SIT")] = sitTrabalho(n++);
    }
    if (nova)
        *nova = criada;
    return l;
}

QString modalidade(const QString& ndesp)
{
    return ndesp.left(4) + QStringLiteral("000000");
}

// REL 107: the appropriations rolled up through the levels of the nature.
void gerarResumoDespesa(db::Database& banco, const PedidoEmissaoLOA& p)
{
    LinhasRel01 linhas;
    int n = 1;
    QString anterior = QStringLiteral("X");
    const int niveis = p.despesaAteModalidade ? 3 : 5;
    for (const LinhaDotacaoLOA& g : lerGruposLOA(banco, p.anoLOA, p.escopo, "NDESP")) {
        const QString c = g.NDESP.leftJustified(10, QLatin1Char('0'), true);
        const QString codigos[] = {c.left(1) + QStringLiteral("000000000"), c.left(2) + QStringLiteral("00000000"),
                                   modalidade(c), c.left(6) + QStringLiteral("0000"), c};
        for (int i = 0; i < niveis; ++i) {
            // A nature already at a lower level repeats its own code: it counts once.
            if (codigos[i] == anterior)
                continue;
            anterior = codigos[i];
            bool nova = false;
            auto& l = linhas.obter(codigos[i], &nova);
            if (nova) {
                l[QStringLiteral("SIT")] = sitTrabalho(n++);
                l[QStringLiteral("NDESP")] = codigos[i];
            }
            LinhasRel01::somar(l, V1, g.VL_PROPOSTA);
        }
    }
    linhas.gravar(banco, QStringLiteral("107"), p.operador);
}

// REL 109: function, subfunction and programme rows by budget sphere.
void gerarFuncaoEsfera(db::Database& banco, const PedidoEmissaoLOA& p)
{
    const DescricoesLOA tipos = tiposAcao(banco);
    LinhasRel01 linhas;
    int n = 1;
    for (const LinhaDotacaoLOA& g : lerGruposLOA(banco, p.anoLOA, p.escopo, "FUNCAO, SUBFUNCAO, PROGRAMA")) {
        const QString tipo = tipoDaAcao(tipos, g);
        QString coluna;
        if (tipo == QLatin1String("E"))
            coluna = V3; // a special operation whatever its sphere
        else if (g.FS == QLatin1String("F"))
            coluna = V1;
        else if (g.FS == QLatin1String("S"))
            coluna = V2;
        const QString niveis[3][3] = {{g.FUNCAO, QStringLiteral("..."), QStringLiteral("....")},
                                      {g.FUNCAO, g.SUBFUNCAO, QStringLiteral("....")},
                                      {g.FUNCAO, g.SUBFUNCAO, g.PROGRAMA}};
        for (const auto& k : niveis) {
            bool nova = false;
            auto& l = linhaNumerada(linhas, k[0] + u'|' + k[1] + u'|' + k[2], n, &nova);
            if (nova) {
                l[QStringLiteral("FUNCAO")] = k[0];
                l[QStringLiteral("SUBFUNCAO")] = k[1];
                l[QStringLiteral("PROGRAMA")] = k[2];
            }
            if (!coluna.isEmpty())
                LinhasRel01::somar(l, coluna, g.VL_PROPOSTA);
        }
    }
    linhas.gravar(banco, QStringLiteral("109"), p.operador);
}

// REL 111 to 117: one row per classification code, projects, activities
// and special operations apart.
struct Consolidado {
    const char* rel;
    const char* coluna; // the key column written
    const char* ordem;
};
constexpr Consolidado kConsolidados[] = {
    {"111", "ORGAO", "ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA"},
    {"112", "FUNCAO", "FUNCAO, SUBFUNCAO, PROGRAMA"},
    {"113", "SUBFUNCAO", "SUBFUNCAO"},
    {"114", "PROGRAMA", "PROGRAMA"},
    {"115", "ACAO", "ACAO"},
    {"116", "NDESP", "NDESP"},
    {"117", "FONTE", "FONTE"},
};

QString valorChave(const LinhaDotacaoLOA& g, const QString& coluna, bool ateModalidade)
{
    if (coluna == QLatin1String("ORGAO"))
        return g.ORGAO;
    if (coluna == QLatin1String("FUNCAO"))
        return g.FUNCAO;
    if (coluna == QLatin1String("SUBFUNCAO"))
        return g.SUBFUNCAO;
    if (coluna == QLatin1String("PROGRAMA"))
        return g.PROGRAMA;
    if (coluna == QLatin1String("ACAO"))
        return g.ACAO;
    if (coluna == QLatin1String("NDESP"))
        return ateModalidade ? modalidade(g.NDESP) : g.NDESP;
    return g.FONTE;
}

void gerarConsolidado(db::Database& banco, const Consolidado& c, const PedidoEmissaoLOA& p)
{
    const DescricoesLOA tipos = tiposAcao(banco);
    const QString coluna = QString::fromLatin1(c.coluna);
    LinhasRel01 linhas;
    int n = 1;
    for (const LinhaDotacaoLOA& g : lerGruposLOA(banco, p.anoLOA, p.escopo, c.ordem)) {
        const QString tipo = tipoDaAcao(tipos, g);
        const QString k = valorChave(g, coluna, p.despesaAteModalidade);
        bool nova = false;
        auto& l = linhaNumerada(linhas, k, n, &nova);
        if (nova) {
            l[coluna] = k;
            if (coluna == QLatin1String("ACAO"))
                l[QStringLiteral("DESC0")] = tipo == QLatin1String("P")   ? QStringLiteral("1")
                                             : tipo == QLatin1String("A") ? QStringLiteral("2")
                                                                          : QStringLiteral("3");
        }
        if (const QString v = colunaPorTipoTrabalho(tipo); !v.isEmpty())
            LinhasRel01::somar(l, v, g.VL_PROPOSTA);
    }
    linhas.gravar(banco, QString::fromLatin1(c.rel), p.operador);
}

// REL 118: revenue by the first four code levels beside the expense of the
// thirty function slots, row by row.
void gerarReceitaDespesa(db::Database& banco, const PedidoEmissaoLOA& p)
{
    LinhasRel01 linhas;
    int n = 1;
    for (const LinhaReceitaLOA& r : lerReceitasLOA(banco, p.anoLOA, p.escopo)) {
        // Compared within the line only: carried over, a category code typed
        // as a revenue ("1000000000") would make the next line of its category
        // skip the category row.
        QString anterior;
        for (int digitos = 1; digitos <= 4; ++digitos) {
            const QString nivel = r.CODIGO.left(digitos).leftJustified(10, QLatin1Char('0'), true);
            if (nivel == anterior)
                continue;
            anterior = nivel;
            bool nova = false;
            auto& l = linhaNumerada(linhas, nivel, n, &nova);
            if (nova)
                l[QStringLiteral("REFERENCIA1")] = nivel;
            LinhasRel01::somar(l, V1, r.receita() ? r.VL_PROPOSTA : -r.VL_PROPOSTA);
        }
    }
    // Functions "01".."29" and "99"; the others ("30".."98") are not counted.
    std::map<QString, Currency> porFuncao;
    for (const LinhaDotacaoLOA& g : lerGruposLOA(banco, p.anoLOA, p.escopo, "FUNCAO"))
        porFuncao[g.FUNCAO] += g.VL_PROPOSTA;
    const int receitas = linhas.tamanho();
    for (int i = 1; i <= 30; ++i) {
        const QString funcao = i == 30 ? QStringLiteral("99") : CompletarZeros(i, 2);
        auto& l = i <= receitas ? linhas[i - 1] : linhas.inserir(QStringLiteral("F|") + funcao);
        if (i > receitas) {
            l[QStringLiteral("TIPO")] = QStringLiteral("0000");
            l[QStringLiteral("SIT")] = sitTrabalho(i);
        }
        l[QStringLiteral("FUNCAO")] = funcao;
        LinhasRel01::somar(l, V2, porFuncao[funcao]);
    }
    linhas.gravar(banco, QStringLiteral("118"), p.operador);
}

// REL 119 and 120: one row per first two digits of the codes, described
// "dd-description" (50 characters at most), the amounts summed in VALOR01.
void gravarGraficoPorGrupo(db::Database& banco, const QString& rel, const DescricoesLOA& desc,
                           const std::vector<std::pair<QString, Currency>>& valores, const QString& operador)
{
    LinhasRel01 linhas;
    int n = 1;
    for (const auto& [codigo, valor] : valores) {
        const QString k = codigo.left(2) + QStringLiteral("00000000");
        bool nova = false;
        auto& l = linhaNumerada(linhas, k, n, &nova);
        if (nova) {
            l[QStringLiteral("REFERENCIA1")] = k;
            l[QStringLiteral("DESC0")] = (codigo.left(2) + u'-' + descricaoOuAviso(desc, k)).left(50);
        }
        LinhasRel01::somar(l, V1, valor);
    }
    linhas.gravar(banco, rel, operador);
}

// REL 119: revenue by its first two digits, deductions added like the rest.
void gerarGraficoReceitas(db::Database& banco, const PedidoEmissaoLOA& p)
{
    std::vector<std::pair<QString, Currency>> valores;
    for (const LinhaReceitaLOA& r : lerReceitasLOA(banco, p.anoLOA, p.escopo))
        valores.emplace_back(r.CODIGO, r.VL_PROPOSTA);
    gravarGraficoPorGrupo(banco, QStringLiteral("119"), descricoesReceita(banco, p.versaoReceita), valores, p.operador);
}

// REL 120: expense by category and group of the nature.
void gerarGraficoDespesas(db::Database& banco, const PedidoEmissaoLOA& p)
{
    std::vector<std::pair<QString, Currency>> valores;
    for (const LinhaDotacaoLOA& g : lerGruposLOA(banco, p.anoLOA, p.escopo, "FONTE"))
        valores.emplace_back(g.NDESP, g.VL_PROPOSTA);
    gravarGraficoPorGrupo(banco, QStringLiteral("120"), descricoesNatureza(banco), valores, p.operador);
}

// REL L09: one row per source in use; lines of a source without a row (an
// inactive source, another version) go to the row "--", so both totals
// still equal the budget's.
void gerarReceitaDespesaFonte(db::Database& banco, const PedidoEmissaoLOA& p)
{
    LinhasRel01 linhas;
    auto nova = [&](const QString& codigo, const QString& descricao) -> LinhasRel01::Linha& {
        auto& l = linhas.inserir(codigo);
        l[QStringLiteral("TIPO")] = QStringLiteral("0001");
        l[QStringLiteral("SIT")] = codigo;
        l[QStringLiteral("FONTE")] = codigo;
        l[QStringLiteral("DESC0")] = descricao.left(50);
        l[V1] = Currency();
        l[V2] = Currency();
        l[V3] = Currency();
        return l;
    };
    for (const auto& [codigo, descricao] : fontesAtivas(banco, p.versaoFonte))
        nova(codigo, descricao);
    auto linhaDaFonte = [&](const QString& fonte) -> LinhasRel01::Linha& {
        if (const int i = linhas.achar(fonte); i >= 0)
            return linhas[i];
        if (const int i = linhas.achar(kFonteSemLinhaL09); i >= 0)
            return linhas[i];
        return nova(kFonteSemLinhaL09, kDescFonteSemLinhaL09);
    };
    for (const LinhaReceitaLOA& r : lerReceitasLOA(banco, p.anoLOA, p.escopo))
        LinhasRel01::somar(linhaDaFonte(r.FONTE), V1, r.receita() ? r.VL_PROPOSTA : -r.VL_PROPOSTA);
    for (const LinhaDotacaoLOA& d : lerDotacoesLOA(banco, p.anoLOA, p.escopo, "FONTE"))
        LinhasRel01::somar(linhaDaFonte(d.FONTE), V2, d.VL_PROPOSTA);
    linhas.gravar(banco, QStringLiteral("L09"), p.operador);
}

} // namespace

bool codificacao2022(const QString& anoLOA)
{
    return anoLOA > QLatin1String("2021"); // compared as text, as the year is kept
}

void manutencaoTabelasLOA(db::Database& banco, const QString& operador)
{
    banco.execute(kSqlManutencao, {{"operador", operador}});
}

void gerarRelatorioLOA(db::Database& banco, const QString& rel, const PedidoEmissaoLOA& pedido)
{
    if (rel == QLatin1String("107"))
        return gerarResumoDespesa(banco, pedido);
    if (rel == QLatin1String("109"))
        return gerarFuncaoEsfera(banco, pedido);
    for (const Consolidado& c : kConsolidados)
        if (rel == QLatin1String(c.rel))
            return gerarConsolidado(banco, c, pedido);
    if (rel == QLatin1String("118"))
        return gerarReceitaDespesa(banco, pedido);
    if (rel == QLatin1String("119"))
        return gerarGraficoReceitas(banco, pedido);
    if (rel == QLatin1String("120"))
        return gerarGraficoDespesas(banco, pedido);
    if (rel == QLatin1String("L09"))
        return gerarReceitaDespesaFonte(banco, pedido);
    gerarIndiceLOA(banco, rel, pedido);
}

void PrepararRelatorioLOA(db::Database& banco, PedidoEmissaoLOA& pedido)
{
    if (pedido.manutencao) {
        manutencaoTabelasLOA(banco, pedido.operador);
        pedido.manutencao = false;
    }
    // The screen's order: 08, 11, 13-19, 20, the charts, 21-24, 27, 28, 29.
    const auto relDo = [](int n) { return QString::fromLatin1(relatorioLOA(n)->rel); };
    for (int n : {8, 11, 13, 14, 15, 16, 17, 18, 19, 20})
        if (pedido.marcados.contains(n))
            gerarRelatorioLOA(banco, relDo(n), pedido);
    for (const GraficoLOA& g : graficosLOA())
        if (pedido.graficos.contains(QString::fromLatin1(g.rel)))
            gerarRelatorioLOA(banco, QString::fromLatin1(g.rel), pedido);
    for (int n : {21, 22, 23, 24, 27, 28, 29})
        if (pedido.marcados.contains(n))
            gerarRelatorioLOA(banco, relDo(n), pedido);
}

std::shared_ptr<report::MemoryRowSource> resumoReceitaLOA(db::Database& banco, const PedidoEmissaoLOA& pedido)
{
    struct Valores {
        Currency receita, deducao;
    };
    std::map<std::pair<QString, QString>, Valores> rows;
    for (const LinhaReceitaLOA& r : lerReceitasLOA(banco, pedido.anoLOA, pedido.escopo)) {
        // Compared within the line only: carried over to the next line, a
        // category code typed with a second source (or a second line of it)
        // would match the previous line's last level and add nothing.
        QString anterior;
        auto somar = [&](Valores& v) {
            if (r.receita())
                v.receita += r.VL_PROPOSTA;
            else
                v.deducao -= r.VL_PROPOSTA;
        };
        bool primeiro = true;
        for (int digitos : {10, 8, 7, 6, 4, 3, 2, 1}) {
            const QString nivel = r.CODIGO.left(digitos).leftJustified(10, QLatin1Char('0'), true);
            const bool cheio = primeiro;
            primeiro = false;
            // A code with trailing zeros repeats itself at the next levels: it counts once.
            if (nivel == anterior)
                continue;
            anterior = nivel;
            if (cheio)
                somar(rows[{nivel, r.FONTE}]);
            somar(rows[{nivel, QStringLiteral("---")}]);
        }
    }
    const DescricoesLOA desc = descricoesReceita(banco, pedido.versaoReceita);
    auto linhas = std::make_shared<report::MemoryRowSource>(
        QStringList{QStringLiteral("CODIGO"), QStringLiteral("FONTE"), QStringLiteral("VALORANO1PPA"),
                    QStringLiteral("VALORANO1PPA_RED"), QStringLiteral("DESCR")});
    for (const auto& [k, v] : rows) {
        const auto d = desc.constFind(k.first);
        linhas->addRow({k.first, k.second, v.receita, v.deducao, d == desc.constEnd() ? db::Value() : d.value()});
    }
    return linhas;
}

report::ChartSpec graficoLOA(db::Database& banco, const QString& modoReceitaDespesa, const QString& operador)
{
    report::ChartSpec g;
    g.kind = report::ChartSpec::Kind::Pie;
    const bool receitas = modoReceitaDespesa == QLatin1String("1");
    g.title = receitas ? kTituloGraficoReceitas : kTituloGraficoDespesas;
    db::Query q(banco);
    q.setSql(kSqlGrafico);
    q.bind({{"rel", receitas ? QStringLiteral("119") : QStringLiteral("120")}, {"operador", operador}});
    q.open();
    report::ChartSeries s;
    QStringList descricoes;
    Currency total;
    for (; !q.eof(); q.next()) {
        descricoes << q.field(0).asString().trimmed();
        s.values.push_back(q.field(1).asCurrency());
        total += s.values.back();
    }
    // Each slice names its value and its share, as the legend and marks of the chart show them.
    for (qsizetype i = 0; i < descricoes.size(); ++i) {
        const Currency v = s.values[size_t(i)];
        g.categories << QStringLiteral("%1 - R$ %2 (%3%)")
                            .arg(descricoes[i], v.format(),
                                 total.isZero() ? QStringLiteral("0,00") : v.percentOf(total).format());
    }
    g.series.push_back(std::move(s));
    return g;
}

} // namespace tavrin
