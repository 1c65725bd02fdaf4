#include "exports/siai/Anexo01_2020.h"

#include "db/Query.h"
#include "exports/siai/Anexo14EmpenhosPagamentos.h"
#include "exports/siai/FormatacaoSiai.h"
#include "exports/siai/LayoutsAnexo14.h"
#include "shell/SelecaoUnidade.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <tuple>

namespace tavrin {

namespace {

const QString kSeq = QStringLiteral("SEQUENCIA");

CampoFixo sequencia(int inicio)
{
    return {kSeq, inicio, 10, Kind::Number, column(kSeq)};
}

CampoFixo brancos(const char* nome, int inicio, int largura)
{
    return {QString::fromLatin1(nome), inicio, largura, Kind::Text, constant({})};
}

CampoFixo codigo(const char* nome, int inicio, int largura, const char* coluna, Kind kind = Kind::Code)
{
    return {QString::fromLatin1(nome), inicio, largura, kind, column(QString::fromLatin1(coluna))};
}

// clang-format off
const RecordLayout kPrograma2020{QStringLiteral("SIAI A1D_ registro 1 (programa)"), 419, {
    {QStringLiteral("TipoRegistro"), 1, 1, Kind::Text, constant(QStringLiteral("1"))},
    codigo("Programa", 2, 5, "PROGRAMA", Kind::ZeroFilledCode),
    {QStringLiteral("Descricao"), 7, 255, Kind::Text, column(QStringLiteral("DESCR"))},
    brancos("Brancos", 262, 148),
    sequencia(410),
}};

const RecordLayout kAcao2020{QStringLiteral("SIAI A1D_ registro 2 (ação)"), 419, {
    {QStringLiteral("TipoRegistro"), 1, 1, Kind::Text, constant(QStringLiteral("2"))},
    codigo("Programa", 2, 5, "PROGRAMA", Kind::ZeroFilledCode),
    codigo("Acao", 7, 5, "ACAO", Kind::ZeroFilledCode),
    {QStringLiteral("Descricao"), 12, 255, Kind::Text, column(QStringLiteral("DESCR"))},
    codigo("TipoAcao", 267, 1, "TIPO"),
    brancos("Brancos", 268, 142),
    sequencia(410),
}};

// Before 2020 the record carries no action kind: blanks from 267.
const RecordLayout kAcao2018{QStringLiteral("SIAI A1D_ registro 2 (ação, 2018)"), 419, {
    {QStringLiteral("TipoRegistro"), 1, 1, Kind::Text, constant(QStringLiteral("2"))},
    codigo("Programa", 2, 5, "PROGRAMA", Kind::ZeroFilledCode),
    codigo("Acao", 7, 5, "ACAO", Kind::ZeroFilledCode),
    {QStringLiteral("Descricao"), 12, 255, Kind::Text, column(QStringLiteral("DESCR"))},
    brancos("Brancos", 267, 143),
    sequencia(410),
}};

const RecordLayout kOrgao2020{QStringLiteral("SIAI A1D_ registro 3 (órgão)"), 419, {
    {QStringLiteral("TipoRegistro"), 1, 1, Kind::Text, constant(QStringLiteral("3"))},
    codigo("Orgao", 2, 11, "ORGAO"),
    {QStringLiteral("Descricao"), 13, 255, Kind::Text, column(QStringLiteral("DESCR"))},
    brancos("Brancos", 268, 142),
    sequencia(410),
}};

const RecordLayout kDotacao2020{QStringLiteral("SIAI A1D_ registro 4 (dotação)"), 419, {
    {QStringLiteral("TipoRegistro"), 1, 2, Kind::Text, constant(QStringLiteral("4"))},
    codigo("Elemento", 3, 6, "ELEMENTO"),
    {QStringLiteral("Zeros"), 9, 2, Kind::Text, constant(QStringLiteral("00"))},
    brancos("Brancos1", 11, 2),
    codigo("Fonte", 13, 8, "FONTE"),
    brancos("Brancos2", 21, 1),
    codigo("Orgao", 22, 11, "ORGAO"),
    codigo("Funcao", 33, 2, "FUNCAO"),
    codigo("Subfuncao", 35, 3, "SUBFUNCAO"),
    codigo("Programa", 38, 5, "PROGRAMA", Kind::ZeroFilledCode),
    codigo("Acao", 43, 5, "ACAO", Kind::ZeroFilledCode),
    campoValorSiai(QStringLiteral("DotacaoInicial"), 48, QStringLiteral("V1")),
    campoValorSiai(QStringLiteral("DotacaoAtualizada"), 62, QStringLiteral("V2")),
    campoValorSiai(QStringLiteral("EmpenhadoBimestre"), 76, QStringLiteral("V3")),
    campoValorSiai(QStringLiteral("EmpenhadoAte"), 90, QStringLiteral("V4")),
    campoValorSiai(QStringLiteral("LiquidadoBimestre"), 104, QStringLiteral("V5")),
    campoValorSiai(QStringLiteral("LiquidadoAte"), 118, QStringLiteral("V6")),
    campoValorSiai(QStringLiteral("PagoAte"), 132, QStringLiteral("V7")),
    campoValorSiai(QStringLiteral("OitavoValor"), 146, QStringLiteral("V8")),
    brancos("Brancos3", 160, 250),
    sequencia(410),
}};

// The court's source record is short: 67 characters, the sequence at 58,
// unlike the file's other records of 419.
const RecordLayout kFonte2020{QStringLiteral("SIAI A1R_ registro 1 (fonte)"), 67, {
    {QStringLiteral("TipoRegistro"), 1, 2, Kind::Text, constant(QStringLiteral("1"))},
    codigo("Fonte", 3, 8, "FONTE"),
    brancos("Brancos", 11, 47),
    sequencia(58),
}};

const RecordLayout kReceita2020{QStringLiteral("SIAI A1R_ registro 2 (receita)"), 419, {
    {QStringLiteral("TipoRegistro"), 1, 2, Kind::Text, constant(QStringLiteral("2"))},
    codigo("CodigoTce", 3, 10, "CODIGOTCE", Kind::RightFilledCode),
    campoValorSiai(QStringLiteral("PrevisaoInicial"), 13, QStringLiteral("VALORLEI")),
    campoValorSiai(QStringLiteral("PrevisaoAtualizada"), 27, QStringLiteral("VALORLEI")),
    campoValorSiai(QStringLiteral("RealizadoBimestre"), 41, QStringLiteral("VALORBIM")),
    campoValorSiai(QStringLiteral("RealizadoAte"), 55, QStringLiteral("VALORATMES")),
    brancos("Branco1", 69, 1),
    codigo("Fonte", 70, 8, "FONTE"),
    brancos("Brancos2", 78, 2),
    codigo("Tipo", 80, 2, "TIPO"),
    brancos("Brancos3", 82, 328),
    sequencia(410),
}};
// clang-format on

// 2018: the source field of records 4 and 2 is "0" and a ten-character key.
std::vector<CampoLargura> fonte2018()
{
    return {{QStringLiteral("ZeroFonte"), 1, Kind::Text, constant(QStringLiteral("0"))},
            {QStringLiteral("Fonte"), 10, Kind::Code, column(QStringLiteral("FONTE"))}};
}

const RecordLayout kDotacao2018 =
    trocarCampos(kDotacao2020, QStringLiteral("Brancos1"), QStringLiteral("Brancos2"), fonte2018());
const RecordLayout kReceita2018 =
    trocarCampos(kReceita2020, QStringLiteral("Branco1"), QStringLiteral("Brancos2"), fonte2018());

// clang-format off
const RecordLayout kFonte2018{QStringLiteral("SIAI A1R_ registro 1 (fonte, 2018)"), 419, {
    {QStringLiteral("TipoRegistro"), 1, 1, Kind::Text, constant(QStringLiteral("1"))},
    {QStringLiteral("ZeroFonte"), 2, 1, Kind::Text, constant(QStringLiteral("0"))},
    codigo("Fonte", 3, 10, "FONTE"),
    {QStringLiteral("Descricao"), 13, 350, Kind::Text, column(QStringLiteral("DESCR"))},
    brancos("Brancos", 363, 47),
    sequencia(410),
}};
// clang-format on

QString fonteComoEsta(const QString& fonte)
{
    return fonte.trimmed();
}

// The court's key of a source: "1", the code, "0000".
QString chaveFonte2020(const QString& fonte)
{
    return QStringLiteral("1") + fonte + QStringLiteral("0000");
}

// Digits 1 and 2 of each source; 410 and 420 carry two detailings of their own.
QStringList registrosFonte2020(const QString& fonte)
{
    QStringList r;
    for (const char* d : {"1", "2"}) {
        QStringList sufixos{QStringLiteral("0000")};
        if (fonte == QStringLiteral("410") || fonte == QStringLiteral("420"))
            sufixos << QStringLiteral("0131") << QStringLiteral("0231");
        for (const QString& s : sufixos)
            r << QLatin1String(d) + fonte + s;
    }
    return r;
}

QString fonteSiai2018Texto(const QString& fonte)
{
    // The 2018 table codes a source by its number: a source that is none
    // would fall silently into the catch-all code 6.
    bool numero = false;
    fonte.trimmed().toInt(&numero);
    if (!numero)
        throw FalhaArquivo(kMsgFonteNaoNumericaSiai.arg(fonte.trimmed()));
    return QStringLiteral("%1").arg(fonteSiai2018(fonte), 3, 10, QLatin1Char('0'));
}

QString chaveFonte2018(const QString& fonteSiai)
{
    return QStringLiteral("01") + fonteSiai + QStringLiteral("00000");
}

QStringList registrosFonte2018(const QString& fonte)
{
    return {chaveFonte2018(fonteSiai2018Texto(fonte))};
}

// The run's values with the unit's organs when the edition has no choice.
ValoresSiai comEscopo(const ValoresSiai& v, const EdicaoAnexo01& edicao)
{
    ValoresSiai r = v;
    if (edicao.sempreUnidade && r.escopo.tipo == TipoGeracaoSiai::ComIncorporacoes)
        r.escopo.tipo = TipoGeracaoSiai::UnidadeGestora;
    return r;
}

// The budget-line statement: every movement of the year enters a union
// under the classification of its budget line (organ, function,
// subfunction, programme, action, source and the first eight characters of
// the nature; annulments, liquidations and payments under their
// commitment's), each amount in its own column, and one grouping sums them.
// Only the keys of the year's budget lines with a law value of zero or more
// in the scope stay. Each table is read once, whatever the number of lines.
// The amount columns, in the order of the union's branches below.
constexpr int kColunasDotacao = 17;

// One branch: the key's table alias, the source, and the expression of each
// amount column that it fills (the others are zero).
QString ramo(const char* alias, const QString& origem, const std::map<int, QString>& colunas, bool dotacao = false)
{
    QString s = QStringLiteral("select %1.ORGAO, %1.FUNCAO, %1.SUBFUNCAO, %1.PROGRAMA, %1.ACAO, %1.FONTE, "
                               "substring(%1.NDESP from 1 for 8) as NDESP, %2 as DOTACAO")
                    .arg(QLatin1String(alias))
                    .arg(dotacao ? 1 : 0);
    for (int i = 0; i < kColunasDotacao; ++i) {
        const auto c = colunas.find(i);
        s += QStringLiteral(", cast(%1 as numeric(18, 2)) as V%2")
                 .arg(c == colunas.end() ? QStringLiteral("0") : c->second)
                 .arg(i);
    }
    return s + QStringLiteral("\n  from ") + origem;
}

QString quando(const QString& condicao, const QString& valor)
{
    return QStringLiteral("case when %1 then %2 else 0 end").arg(condicao, valor);
}

QString sqlDotacoes(const QString& filtroOrgaos)
{
    const QString ate = QStringLiteral("%1.MMAA <= :comp"), bim = QStringLiteral("%1.MMAA in (:mes1, :mes2)");
    // The bimester's months are the competência's and the one before it.
    const QString periodo = QStringLiteral(" where %1.MMAA <= :comp");
    // Amounts up to the competência and in the bimester, of the table `a`.
    const auto doisValores = [&](int coluna, const char* a) {
        const QString t = QLatin1String(a);
        return std::map<int, QString>{{coluna, quando(ate.arg(t), t + QStringLiteral(".VALOR"))},
                                      {coluna + 1, quando(bim.arg(t), t + QStringLiteral(".VALOR"))}};
    };
    const auto doEmpenho = [&](const char* tabela, int coluna) {
        return ramo("e",
                    QStringLiteral("%1 a join TBEMPENHO e on e.NEMP = a.EMPENHO").arg(QLatin1String(tabela)) +
                        periodo.arg(QStringLiteral("a")),
                    doisValores(coluna, "a"));
    };
    const auto porTipo = [&](const char* tabela, const std::vector<std::pair<int, const char*>>& tipos) {
        std::map<int, QString> c;
        for (const auto& [coluna, tipo] : tipos)
            c[coluna] = quando(QStringLiteral("x.TIPO = '%1'").arg(QLatin1String(tipo)), QStringLiteral("x.VALOR"));
        return ramo("x", QStringLiteral("%1 x where x.MMAA <= :comp").arg(QLatin1String(tabela)), c);
    };
    const QStringList ramos{
        ramo("d",
             QStringLiteral("TBLOADESPESAS d where d.ANOLOA = :ano and d.VL_LEIATUAL is not null and "
                            "d.VL_LEIATUAL >= 0") +
                 filtroOrgaos,
             {{0, QStringLiteral("d.VL_LEIATUAL")}}, true),
        ramo("e", QStringLiteral("TBEMPENHO e") + periodo.arg(QStringLiteral("e")), doisValores(1, "e")),
        doEmpenho("TBESTORNOEMP", 3),
        doEmpenho("TBLIQUIDACAO", 5),
        doEmpenho("TBESTORNOLIQ", 7),
        ramo("e",
             QStringLiteral("TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP where c.MMAA <= :comp and c.RD = 2 and "
                            "c.OE = 1 and c.TPLANCAMENTO in (1, 2)"),
             {{9, quando(QStringLiteral("c.TPLANCAMENTO = 1"), QStringLiteral("c.VL_EMP"))},
              {10, quando(QStringLiteral("c.TPLANCAMENTO = 2"), QStringLiteral("c.VL_EMP"))}}),
        porTipo("TBDECRETO", {{11, "S"}, {12, "E"}, {13, "X"}, {14, "A"}}),
        porTipo("TBREMANEJAMENTO", {{15, "S"}, {16, "A"}}),
    };
    QString somas;
    for (int i = 0; i < kColunasDotacao; ++i)
        somas += QStringLiteral(", sum(m.V%1)").arg(i);
    return QStringLiteral("select m.ORGAO, m.FUNCAO, m.SUBFUNCAO, m.PROGRAMA, m.ACAO, m.FONTE, m.NDESP%1\n"
                          "from (%2) m\n"
                          "group by 1, 2, 3, 4, 5, 6, 7\n"
                          "having max(m.DOTACAO) = 1\n"
                          "order by 1, 2, 3, 4, 5, 6, 7")
        .arg(somas, ramos.join(QStringLiteral("\nunion all\n")));
}

std::vector<CadastroSiai> lerCadastro(db::Database& banco, const QString& sql)
{
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    std::vector<CadastroSiai> r;
    r.reserve(std::size_t(q.recordCount()));
    for (; !q.eof(); q.next())
        r.push_back(
            {q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), q.field(2).asString().trimmed()});
    return r;
}

QString tipoAcao(const CadastroSiai& a)
{
    if (a.tipo == QStringLiteral("P"))
        return QStringLiteral("1");
    if (a.tipo == QStringLiteral("A"))
        return QStringLiteral("2");
    if (a.tipo == QStringLiteral("E"))
        return QStringLiteral("3");
    // The court reads the kind at a fixed position: a guess would misfile
    // the action, an empty one would shorten the record.
    throw FalhaArquivo(kMsgTipoAcaoSiai.arg(a.codigo, a.tipo));
}

} // namespace

const EdicaoAnexo01& edicaoAnexo01_2020()
{
    static const EdicaoAnexo01 e{kPrograma2020,      kAcao2020,
                                 kOrgao2020,         kDotacao2020,
                                 kFonte2020,         kReceita2020,
                                 fonteComoEsta,      chaveFonte2020,
                                 registrosFonte2020,
                                 /*fonte450=*/false, /*sempreUnidade=*/false,
                                 /*tipoAcao=*/true};
    return e;
}

const EdicaoAnexo01& edicaoAnexo01_2019()
{
    static const EdicaoAnexo01 e{kPrograma2020,      kAcao2018,
                                 kOrgao2020,         kDotacao2020,
                                 kFonte2020,         kReceita2020,
                                 fonteComoEsta,      chaveFonte2020,
                                 registrosFonte2020,
                                 /*fonte450=*/false, /*sempreUnidade=*/false,
                                 /*tipoAcao=*/false};
    return e;
}

const EdicaoAnexo01& edicaoAnexo01_2018()
{
    static const EdicaoAnexo01 e{kPrograma2020,      kAcao2018,
                                 kOrgao2020,         kDotacao2018,
                                 kFonte2018,         kReceita2018,
                                 fonteSiai2018Texto, chaveFonte2018,
                                 registrosFonte2018,
                                 /*fonte450=*/true,  /*sempreUnidade=*/true,
                                 /*tipoAcao=*/false};
    return e;
}

std::pair<QString, QString> mesesBimestreSiai(const ValoresSiai& v)
{
    const auto mes = [&](int m) {
        return QStringLiteral("%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(v.ano, 4, 10, QLatin1Char('0'));
    };
    // The bimester columns are the competência's month and the one before
    // it, never a month after the competência: otherwise an odd competência
    // would count in "the bimester" what the up-to columns leave out.
    const auto c = Competencia::deMMAAAA(v.competencia);
    const int m = c ? c->mes() : v.bimestre * 2;
    if (m <= 0)
        return {mes(0), mes(0)};
    return {mes(m - 1), mes(m)};
}

Currency LinhaDotacaoSiai::dotacaoAtualizada() const
{
    return leiAtual + suplementar + especial + extraordinario + remanejadoDebito - anulado - remanejadoCredito;
}

Currency LinhaDotacaoSiai::oitavoValor() const
{
    const Currency v = empenhadoLiquido() - liquidadoLiquido() - empenhadoLiquido() - pagoLiquido();
    return std::max(Currency(), v);
}

QString sqlDotacoesSiai(const ValoresSiai& v)
{
    return sqlDotacoes(v.escopo.orgaosDaUnidade(QStringLiteral("d.ORGAO")).sql);
}

std::vector<LinhaDotacaoSiai> lerDotacoesSiai(db::Database& banco, const ValoresSiai& v)
{
    const CondicaoSql escopo = v.escopo.orgaosDaUnidade(QStringLiteral("d.ORGAO"));
    const auto [mes1, mes2] = mesesBimestreSiai(v);
    db::Query q(banco);
    q.setSql(sqlDotacoes(escopo.sql));
    q.bind(QStringLiteral("ano"), QString::number(v.ano));
    q.bind(QStringLiteral("comp"), v.competencia);
    q.bind(QStringLiteral("mes1"), mes1);
    q.bind(QStringLiteral("mes2"), mes2);
    q.bind(escopo.parametros);
    q.open();
    std::vector<LinhaDotacaoSiai> linhas;
    linhas.reserve(std::size_t(q.recordCount()));
    for (; !q.eof(); q.next()) {
        LinhaDotacaoSiai l;
        QString* textos[] = {&l.orgao, &l.funcao, &l.subfuncao, &l.programa, &l.acao, &l.fonte, &l.ndesp};
        for (int i = 0; i < 7; ++i)
            *textos[i] = q.field(i).asString().trimmed();
        Currency* valores[] = {&l.leiAtual,         &l.empenhado,      &l.empenhadoBim, &l.anulacoes,
                               &l.anulacoesBim,     &l.liquidado,      &l.liquidadoBim, &l.estornoLiq,
                               &l.estornoLiqBim,    &l.pago,           &l.estornoPago,  &l.suplementar,
                               &l.especial,         &l.extraordinario, &l.anulado,      &l.remanejadoDebito,
                               &l.remanejadoCredito};
        for (int i = 0; i < 17; ++i)
            *valores[i] = q.field(7 + i).asCurrency();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

DadosDespesaSiai lerDadosDespesaSiai(db::Database& banco, const ValoresSiai& v)
{
    DadosDespesaSiai d;
    d.linhas = lerDotacoesSiai(banco, v);
    d.programas = lerCadastro(banco, QStringLiteral("select CODIGO, DESCR, '' from TBPROGRAMA order by CODIGO"));
    d.acoes = lerCadastro(banco, QStringLiteral("select CODIGO, DESCR, TIPO from TBACAO order by CODIGO"));
    d.orgaos = lerCadastro(banco, QStringLiteral("select CODIGO, DESCR, '' from TBORGAO order by CODIGO"));
    return d;
}

void escreverAnexo01Despesa(const QString& arquivo, const ValoresSiai& v, const DadosDespesaSiai& dados,
                            const EdicaoAnexo01& edicao)
{
    // The programme of an action is that of its first budget line.
    QSet<QString> programas, orgaos;
    QHash<QString, QString> programaDaAcao;
    for (const LinhaDotacaoSiai& l : dados.linhas) {
        programas.insert(l.programa);
        orgaos.insert(l.orgao);
        if (!programaDaAcao.contains(l.acao))
            programaDaAcao.insert(l.acao, l.programa);
    }
    ArquivoAnexoSiai a(arquivo, molduraSiai2020(QStringLiteral("A1D_")), v.cabecalho());
    for (const CadastroSiai& p : dados.programas)
        if (programas.contains(p.codigo))
            a.escrever(edicao.programa,
                       MapaValores{{QStringLiteral("PROGRAMA"), p.codigo}, {QStringLiteral("DESCR"), p.descricao}});
    for (const CadastroSiai& c : dados.acoes) {
        const auto p = programaDaAcao.constFind(c.codigo);
        if (p == programaDaAcao.cend())
            continue;
        MapaValores acao{{QStringLiteral("PROGRAMA"), *p},
                         {QStringLiteral("ACAO"), c.codigo},
                         {QStringLiteral("DESCR"), c.descricao}};
        if (edicao.tipoAcao)
            acao[QStringLiteral("TIPO")] = tipoAcao(c);
        a.escrever(edicao.acao, acao);
    }
    for (const CadastroSiai& o : dados.orgaos)
        if (orgaos.contains(o.codigo))
            a.escrever(edicao.orgao,
                       MapaValores{{QStringLiteral("ORGAO"), o.codigo}, {QStringLiteral("DESCR"), o.descricao}});
    for (const LinhaDotacaoSiai& l : dados.linhas) {
        QString elemento = l.ndesp.left(6);
        // The court has no element 337141: its transfers go under 337100.
        if (elemento == QStringLiteral("337141"))
            elemento = QStringLiteral("337100");
        a.escrever(edicao.dotacao, MapaValores{
                                       {QStringLiteral("ELEMENTO"), elemento},
                                       {QStringLiteral("FONTE"), edicao.chaveFonte(edicao.fonteSiai(l.fonte))},
                                       {QStringLiteral("ORGAO"), l.orgao},
                                       {QStringLiteral("FUNCAO"), l.funcao},
                                       {QStringLiteral("SUBFUNCAO"), l.subfuncao},
                                       {QStringLiteral("PROGRAMA"), l.programa},
                                       {QStringLiteral("ACAO"), l.acao},
                                       {QStringLiteral("V1"), l.leiAtual},
                                       {QStringLiteral("V2"), l.dotacaoAtualizada()},
                                       {QStringLiteral("V3"), l.empenhadoLiquidoBim()},
                                       {QStringLiteral("V4"), l.empenhadoLiquido()},
                                       {QStringLiteral("V5"), l.liquidadoLiquidoBim()},
                                       {QStringLiteral("V6"), l.liquidadoLiquido()},
                                       {QStringLiteral("V7"), l.pagoLiquido()},
                                       {QStringLiteral("V8"), l.oitavoValor()},
                                   });
    }
    a.concluir();
}

void GerarSIAI_Anexo01_Despesa_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo01Despesa(arquivo, v, lerDadosDespesaSiai(banco, v));
}

void GerarSIAI_Anexo01_Despesa_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo01Despesa(arquivo, v, lerDadosDespesaSiai(banco, v), edicaoAnexo01_2019());
}

void GerarSIAI_Anexo01_Despesa_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    const EdicaoAnexo01& e = edicaoAnexo01_2018();
    const ValoresSiai u = comEscopo(v, e);
    escreverAnexo01Despesa(arquivo, u, lerDadosDespesaSiai(banco, u), e);
}

// ---- A1R_ ----

namespace {

const QString kSqlFontes =
    QStringLiteral("select CODIGO, DESCR from TBFONTE where ATIVA = 'S'%1 and VERSAO = :versao order by CODIGO");
const QString kSqlCodigosStn = QStringLiteral("select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = :versao");
// Every forecast code of the year, whatever the unit: a receipt counts when
// its code has a forecast somewhere in the year.
const QString kSqlCodigosPrevistos = QStringLiteral("select distinct CODIGO from TBLOARECEITA where ANOLOA = :ano");
const QString kSqlPrevisoes =
    QStringLiteral("select CODIGO, FONTE, case when TIPO_LANC > 1 then '95' else '90' end, VL_LEIATUAL "
                   "from TBLOARECEITA where ANOLOA = :ano%1 order by CODIGO");
// Receipts and reversals summed by revenue code, source, kind and whether
// they fall in the bimester.
const QString kSqlRecebimentos = QStringLiteral(
    "select CODRECEITA, TPPAGO, case when TIPO_LAN_REC > 1 then '95' else '90' end as TIPO, "
    "       sum(case when TPLANCAMENTO = 1 then VALOR else -VALOR end), "
    "       sum(case when MMAA in (:mes1, :mes2) then (case when TPLANCAMENTO = 1 then VALOR else -VALOR end) "
    "                else 0 end) "
    "  from TBCAIXA where MMAA <= :comp and RD = 1 and OE = 1%1 "
    " group by 1, 2, 3");

using ChaveReceita = std::tuple<QString, QString, QString>; // STN code, source, kind

bool balancoGeral(const ValoresSiai& v)
{
    return v.escopo.tipo == TipoGeracaoSiai::ComIncorporacoes;
}

} // namespace

QString sqlPrevisoesSiai(const ValoresSiai& v)
{
    return kSqlPrevisoes.arg(balancoGeral(v) ? QString() : QStringLiteral(" and UND_GESTORA = :unidade"));
}

QString sqlRecebimentosSiai(const ValoresSiai& v)
{
    return kSqlRecebimentos.arg(
        balancoGeral(v) ? QString()
                        : QStringLiteral(" and CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in ") +
                              gruposContaDaUnidade() + u')');
}

namespace {

// The STN code of each revenue code of the edition.
QHash<QString, QString> lerCodigosStnSiai(db::Database& banco, const QString& versaoReceita)
{
    QHash<QString, QString> stn;
    db::Query q(banco);
    q.setSql(kSqlCodigosStn);
    q.bind(QStringLiteral("versao"), versaoReceita.toInt());
    for (q.open(); !q.eof(); q.next())
        stn.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return stn;
}

// The revenue codes forecast in the year.
QSet<QString> lerCodigosPrevistosSiai(db::Database& banco, int ano)
{
    QSet<QString> previstos;
    db::Query q(banco);
    q.setSql(kSqlCodigosPrevistos);
    q.bind(QStringLiteral("ano"), QString::number(ano));
    for (q.open(); !q.eof(); q.next())
        previstos.insert(q.field(0).asString().trimmed());
    return previstos;
}

} // namespace

DadosReceitaSiai lerDadosReceitaSiai(db::Database& banco, const ValoresSiai& escolhido, const EdicaoAnexo01& edicao)
{
    const ValoresSiai v = comEscopo(escolhido, edicao);
    DadosReceitaSiai d;
    {
        db::Query q(banco);
        q.setSql(kSqlFontes.arg(edicao.fonte450 ? QString() : QStringLiteral(" and CODIGO <> '450'")));
        q.bind(QStringLiteral("versao"), v.versaoFonte.toInt());
        q.open();
        for (; !q.eof(); q.next()) {
            d.fontes << q.field(0).asString().trimmed();
            d.descricoes << q.field(1).asString().trimmed();
        }
    }
    const QHash<QString, QString> stn = lerCodigosStnSiai(banco, v.versaoReceita);
    const auto codigoStn = [&](const QString& codigo) {
        const auto i = stn.constFind(codigo);
        if (i == stn.cend())
            throw FalhaArquivo(kMsgReceitaSemCadastroSiai.arg(codigo, v.versaoReceita));
        return *i;
    };
    const QSet<QString> previstos = lerCodigosPrevistosSiai(banco, v.ano);
    const bool geral = balancoGeral(v);
    const db::Params unidade{{QStringLiteral("unidade"), v.escopo.unidade}};

    std::map<ChaveReceita, LinhaReceitaSiai> somas;
    {
        db::Query q(banco);
        q.setSql(sqlPrevisoesSiai(v));
        q.bind(QStringLiteral("ano"), QString::number(v.ano));
        if (!geral)
            q.bind(unidade);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString s = codigoStn(q.field(0).asString().trimmed());
            const ChaveReceita k{s, edicao.fonteSiai(q.field(1).asString()), q.field(2).asString()};
            LinhaReceitaSiai& l = somas[k];
            l.codigoStn = s;
            l.fonte = std::get<1>(k);
            l.tipo = std::get<2>(k);
            l.previsao += q.field(3).asCurrency();
        }
    }
    {
        db::Query q(banco);
        q.setSql(sqlRecebimentosSiai(v));
        const auto [mes1, mes2] = mesesBimestreSiai(v);
        q.bind(QStringLiteral("comp"), v.competencia);
        q.bind(QStringLiteral("mes1"), mes1);
        q.bind(QStringLiteral("mes2"), mes2);
        if (!geral)
            q.bind(unidade);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString codigo = q.field(0).asString().trimmed();
            const QString s = codigoStn(codigo);
            const ChaveReceita k{s, edicao.fonteSiai(q.field(1).asString()), q.field(2).asString()};
            auto i = somas.find(k);
            // A receipt without a forecast row of its STN code, source and
            // kind counts only when its own code is forecast in the year.
            if (i == somas.end()) {
                if (!previstos.contains(codigo))
                    continue;
                i = somas.emplace(k, LinhaReceitaSiai{s, std::get<1>(k), std::get<2>(k), {}, {}, {}}).first;
            }
            i->second.realizadoAte += q.field(3).asCurrency();
            i->second.realizadoBim += q.field(4).asCurrency();
        }
    }
    d.linhas.reserve(somas.size());
    for (auto& [k, l] : somas)
        d.linhas.push_back(std::move(l));
    return d;
}

void escreverAnexo01Receita(const QString& arquivo, const ValoresSiai& v, const DadosReceitaSiai& dados,
                            const EdicaoAnexo01& edicao)
{
    ArquivoAnexoSiai a(arquivo, molduraSiai2020(QStringLiteral("A1R_")), v.cabecalho());
    for (qsizetype i = 0; i < dados.fontes.size(); ++i)
        for (const QString& chave : edicao.registrosFonte(dados.fontes[i]))
            a.escrever(edicao.fonte, MapaValores{{QStringLiteral("FONTE"), chave},
                                                 {QStringLiteral("DESCR"), dados.descricoes.value(i)}});
    for (const LinhaReceitaSiai& l : dados.linhas)
        a.escrever(edicao.receita, MapaValores{
                                       {QStringLiteral("CODIGOTCE"), l.codigoStn},
                                       {QStringLiteral("VALORLEI"), l.previsao},
                                       {QStringLiteral("VALORBIM"), l.realizadoBim},
                                       {QStringLiteral("VALORATMES"), l.realizadoAte},
                                       {QStringLiteral("FONTE"), edicao.chaveFonte(l.fonte)},
                                       {QStringLiteral("TIPO"), l.tipo},
                                   });
    a.concluir();
}

void GerarSIAI_Anexo01_Receita_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo01Receita(arquivo, v, lerDadosReceitaSiai(banco, v));
}

void GerarSIAI_Anexo01_Receita_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    const EdicaoAnexo01& e = edicaoAnexo01_2018();
    escreverAnexo01Receita(arquivo, v, lerDadosReceitaSiai(banco, v, e), e);
}

} // namespace tavrin
