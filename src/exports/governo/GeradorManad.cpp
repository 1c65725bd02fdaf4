#include "exports/governo/GeradorManad.h"

#include "core/ArquivoTexto.h"
#include "core/CpfCnpj.h"
#include "core/Currency.h"
#include "core/CurrencyFormat.h"
#include "core/Funcoes.h"
#include "exports/governo/LinhasBanco.h"

#include <QDate>
#include <QDir>

namespace tavrin {

namespace {

const QString kOrgaosCorpo = QStringLiteral("(select CODIGO from TBORGAO where coalesce(INCORPORADO, 'N') = 'N')");
const QString kCredor =
    QStringLiteral("(select first 1 f.CODIGO from TBFORNEC f where f.CPFCNPJ = e.FORNECEDOR order by f.CODIGO)");

const QString kSqlUnidade = QStringLiteral("select * from TBEMPRESA where UND_GESTORA = :ug");
const QString kSqlEmpenhos =
    QStringLiteral("select e.*, %2 CODCREDOR from TBEMPENHO e where e.ORGAO in %1 order by e.NEMP")
        .arg(kOrgaosCorpo, kCredor);
const QString kSqlAnulacoes =
    QStringLiteral(
        "select x.EMPENHO, x.DATA, x.VALOR, x.MOTIVO, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, "
        "e.FONTE, %2 CODCREDOR from TBESTORNOEMP x join TBEMPENHO e on e.NEMP = x.EMPENHO where e.ORGAO in %1 "
        "order by x.EMPENHO, x.CODIGO")
        .arg(kOrgaosCorpo, kCredor);
const QString kSqlLiquidacoes =
    QStringLiteral("select l.* from TBLIQUIDACAO l where l.EMPENHO in (select NEMP from TBEMPENHO where ORGAO in %1) "
                   "order by l.CODIGO")
        .arg(kOrgaosCorpo);
const QString kSqlEstornosLiq =
    QStringLiteral("select l.* from TBESTORNOLIQ l where l.EMPENHO in (select NEMP from TBEMPENHO where ORGAO in %1) "
                   "order by l.CODIGO")
        .arg(kOrgaosCorpo);
const QString kSqlPagamentos =
    QStringLiteral("select c.*, e.ORGAO EORGAO, "
                   "(select first 1 p.CONTABIL_PCASP from TBPCONTAS p where p.CODIGO = c.CODCONTA) PCASP_CONTA, "
                   "(select first 1 p.CONTABIL_PCASP from TBPCONTAS p where p.CODIGO = c.CHAVE) PCASP_CHAVE "
                   "from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP where c.RD = 2 and c.OE = 1 and e.ORGAO in %1 "
                   "order by c.CODIGO")
        .arg(kOrgaosCorpo);
const QString kSqlReceitas =
    QStringLiteral("select r.CODIGO, r.VALORLEI, r.VALORATMES, "
                   "(select first 1 t.DESCR from TBRECEITA t where t.CODIGO = r.CODIGO and t.VERSAO = :vr) DESCR, "
                   "(select first 1 s.ESCRITURADA from TBRECEITA t join TBRECEITA_STNTCE s on s.CODIGO = t.CODIGOSTN "
                   "  where t.CODIGO = r.CODIGO and t.VERSAO = :vr order by s.ANO desc) ESCRITURADA "
                   "from TBRECFOR r order by r.CODIGO");
// The appropriations of the year with the sums of their classification: each
// family of movements summed once by classification and joined, not a
// subselect run again for every appropriation.
const QString kClassificacao = QStringLiteral("ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE");
const QString kClassificacaoE = QStringLiteral("e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE");
QString somaPorDotacao(const QString& apelido, const QString& select)
{
    return QStringLiteral(" left join (%1) %2 on %2.ORGAO = d.ORGAO and %2.FUNCAO = d.FUNCAO and %2.SUBFUNCAO = "
                          "d.SUBFUNCAO and %2.PROGRAMA = d.PROGRAMA and %2.ACAO = d.ACAO and %2.NDESP = d.NDESP and "
                          "%2.FONTE = d.FONTE")
        .arg(select, apelido);
}
QString doEmpenho(const QString& coluna, const QString& tabela, const QString& chave, const QString& onde = {})
{
    return QStringLiteral("select %1, sum(x.%2) VALOR from %3 x join TBEMPENHO e on e.NEMP = x.%4 %5 group by %1")
        .arg(kClassificacaoE, coluna, tabela, chave, onde);
}
QString doDecreto(const QString& tipo)
{
    return QStringLiteral("select %1, sum(VALOR) VALOR from TBDECRETO where TIPO = '%2' group by %1")
        .arg(kClassificacao, tipo);
}
const QString kSqlDotacoes =
    QStringLiteral("select d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE, d.VL_LEIATUAL, "
                   "emp.VALOR VL_EMP, anu.VALOR VL_ANUEMP, liq.VALOR VL_LIQUIDADO, estliq.VALOR VL_ESTLIQUIDACAO, "
                   "pag.VALOR VL_PAG, estpag.VALOR VL_ESTPAG, sup.VALOR VALOR_SUP, esp.VALOR VALOR_ESP, "
                   "ext.VALOR VALOR_EXT, anul.VALOR VALOR_ANU "
                   "from (select %1, VL_LEIATUAL from TBLOADESPESAS where ANOLOA = :ano group by %1, VL_LEIATUAL) d")
        .arg(kClassificacao) +
    somaPorDotacao(QStringLiteral("emp"),
                   QStringLiteral("select %1, sum(VALOR) VALOR from TBEMPENHO group by %1").arg(kClassificacao)) +
    somaPorDotacao(QStringLiteral("anu"),
                   doEmpenho(QStringLiteral("VALOR"), QStringLiteral("TBESTORNOEMP"), QStringLiteral("EMPENHO"))) +
    somaPorDotacao(QStringLiteral("liq"),
                   doEmpenho(QStringLiteral("VALOR"), QStringLiteral("TBLIQUIDACAO"), QStringLiteral("EMPENHO"))) +
    somaPorDotacao(QStringLiteral("estliq"),
                   doEmpenho(QStringLiteral("VALOR"), QStringLiteral("TBESTORNOLIQ"), QStringLiteral("EMPENHO"))) +
    somaPorDotacao(QStringLiteral("pag"),
                   doEmpenho(QStringLiteral("VL_EMP"), QStringLiteral("TBCAIXA"), QStringLiteral("NEMP"),
                             QStringLiteral("where x.TPLANCAMENTO = 1 and x.RD = 2 and x.OE = 1"))) +
    somaPorDotacao(QStringLiteral("estpag"),
                   doEmpenho(QStringLiteral("VL_EMP"), QStringLiteral("TBCAIXA"), QStringLiteral("NEMP"),
                             QStringLiteral("where x.TPLANCAMENTO = 2 and x.RD = 2 and x.OE = 1"))) +
    somaPorDotacao(QStringLiteral("sup"), doDecreto(QStringLiteral("S"))) +
    somaPorDotacao(QStringLiteral("esp"), doDecreto(QStringLiteral("E"))) +
    somaPorDotacao(QStringLiteral("ext"), doDecreto(QStringLiteral("X"))) +
    somaPorDotacao(QStringLiteral("anul"), doDecreto(QStringLiteral("A"))) +
    QStringLiteral(" order by d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE, d.VL_LEIATUAL");
const QString kSqlDecretos =
    QStringLiteral("select * from TBDECRETO where TIPO <> 'A' order by NUMERO, ANO, ORGAO, FUNCAO, SUBFUNCAO, "
                   "PROGRAMA, ACAO, NDESP, FONTE");
const QString kSqlOrgaos =
    QStringLiteral("select * from TBORGAO where CODIGO not in ('10000', '01000', '20000', '02000') order by CODIGO");
const QString kSqlFuncoes = QStringLiteral(
    "select * from TBFUNCAO where CODIGO in (select distinct FUNCAO from TBLOADESPESAS where ANOLOA = :ano) "
    "order by CODIGO");
const QString kSqlSubFuncoes = QStringLiteral(
    "select * from TBSUBFUNCAO where CODIGO in (select distinct SUBFUNCAO from TBLOADESPESAS where ANOLOA = :ano) "
    "order by CODIGO");
const QString kSqlProgramas = QStringLiteral(
    "select * from TBPROGRAMA where CODIGO in (select distinct PROGRAMA from TBLOADESPESAS where ANOLOA = :ano) "
    "order by CODIGO");
const QString kSqlAcoes =
    QStringLiteral("select * from TBACAO where CODIGO in (select distinct ACAO from TBLOADESPESAS where ANOLOA = :ano) "
                   "order by CODIGO");
const QString kSqlNaturezas = QStringLiteral("select * from TBNDESP where CODIGO <> '0000000000' order by CODIGO");
const QString kSqlCredores = QStringLiteral(
    "select * from TBFORNEC where CPFCNPJ in (select distinct FORNECEDOR from TBEMPENHO) order by CODIGO");
const QString kSqlObras =
    QStringLiteral("select e.NEMP, e.NDESP, e.NUMEROOBRA, %1 CODCREDOR, "
                   "(select first 1 o.TIPO from TBOBRA o where o.NUMERO = e.NUMEROOBRA) TIPO, "
                   "(select first 1 o.DESCRICAO from TBOBRA o where o.NUMERO = e.NUMEROOBRA) DESCRICAO "
                   "from TBEMPENHO e where e.OBRA = 'S' order by e.NEMP")
        .arg(kCredor);

QString valor(const db::Value& v)
{
    return v.asCurrency().format(u"#0.00");
}
QString data(const db::Value& v)
{
    return v.isNull() ? QString() : v.asDate().toString(QStringLiteral("ddMMyyyy"));
}
QString inteiro(const db::Value& v, int digitos)
{
    return v.isNull() ? QString() : formatInteger(v.asInteger(), QString(digitos, u'0'));
}

// The work types of the audit's table, by the registry's TIPO.
QString tipoObra(const QString& tipo)
{
    bool ok = false;
    const int t = tipo.trimmed().toInt(&ok);
    if (!ok)
        return {};
    if (t == 8)
        return QStringLiteral("06");
    if (t == 14)
        return QStringLiteral("05");
    for (int x : {3, 9, 13, 16, 17, 18, 30, 33, 35})
        if (t == x)
            return QStringLiteral("07");
    return t >= 1 && t <= 36 ? QStringLiteral("10") : QString();
}

QString poder(const QString& p)
{
    static const QStringList kCodigos = {QStringLiteral("02"), QStringLiteral("01"), QStringLiteral("06"),
                                         QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("08"),
                                         QStringLiteral("10"), QStringLiteral("07"), QStringLiteral("07")};
    bool ok = false;
    const int n = p.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 9 ? kCodigos[n - 1] : QStringLiteral("01");
}

// Writes "|" lines and counts them.
class LinhasManad {
public:
    explicit LinhasManad(const QString& caminho) : arquivo_(caminho, Codificacao::Windows1252) {}
    void linha(const QString& registro, QStringList campos)
    {
        QString l = registro;
        for (QString& c : campos) {
            // A separator or line break inside a text would split the field or the line.
            c.replace(u'|', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            l += u'|' + c;
        }
        arquivo_.escreverLinha(l);
        ++c_.registros[registro];
        ++c_.blocos[registro.at(0)];
        ++c_.total;
    }
    const ContagemManad& contagem() const { return c_; }
    void concluir() { arquivo_.concluir(); }

private:
    ArquivoTexto arquivo_;
    ContagemManad c_;
};

} // namespace

bool camposManadPreenchidos(const OpcoesManad& o)
{
    return o.nome.trimmed().size() > 3 && o.cargo.trimmed().size() > 3 && !SomenteDigitos(o.cpf).isEmpty() &&
           !o.telefone.trimmed().isEmpty() && o.codigoSecretaria.size() == 5;
}

QString unidadeManad(const QString& orgao)
{
    return orgao.trimmed() <= QStringLiteral("01999") ? QStringLiteral("01000") : QStringLiteral("02000");
}

int ContagemManad::registro(const QString& codigo) const
{
    const auto i = registros.find(codigo);
    return i == registros.end() ? 0 : i->second;
}

QString ResultadoManad::mensagem() const
{
    return problemas.isEmpty() ? QString() : kMsgManadNaoGerado + u'\r' + problemas.join(u'\r');
}

const QStringList& registrosManad()
{
    static const QStringList r = {
        QStringLiteral("0000"), QStringLiteral("0001"), QStringLiteral("0100"), QStringLiteral("0990"),
        QStringLiteral("I001"), QStringLiteral("I005"), QStringLiteral("I050"), QStringLiteral("I100"),
        QStringLiteral("I150"), QStringLiteral("I200"), QStringLiteral("I250"), QStringLiteral("I990"),
        QStringLiteral("K001"), QStringLiteral("K990"), QStringLiteral("L001"), QStringLiteral("L050"),
        QStringLiteral("L100"), QStringLiteral("L150"), QStringLiteral("L200"), QStringLiteral("L250"),
        QStringLiteral("L300"), QStringLiteral("L350"), QStringLiteral("L400"), QStringLiteral("L450"),
        QStringLiteral("L500"), QStringLiteral("L550"), QStringLiteral("L600"), QStringLiteral("L650"),
        QStringLiteral("L700"), QStringLiteral("L750"), QStringLiteral("L800"), QStringLiteral("L990"),
        QStringLiteral("9001"), QStringLiteral("9900"), QStringLiteral("9990"), QStringLiteral("9999")};
    return r;
}

QStringList consultasManad()
{
    return {kSqlEmpenhos, kSqlAnulacoes, kSqlLiquidacoes, kSqlEstornosLiq, kSqlPagamentos, kSqlReceitas,
            kSqlDotacoes, kSqlDecretos,  kSqlOrgaos,      kSqlFuncoes,     kSqlSubFuncoes, kSqlProgramas,
            kSqlAcoes,    kSqlNaturezas, kSqlCredores,    kSqlObras};
}

GeradorManad::GeradorManad(db::Database& banco) : banco_(banco)
{}

ResultadoManad GeradorManad::gerar(const OpcoesManad& o, const ProgressoManad& progresso) const
{
    ResultadoManad r;
    const db::Params params{{QStringLiteral("ug"), o.undGestora},
                            {QStringLiteral("ano"), o.anoExercicio},
                            {QStringLiteral("vr"), o.versaoReceita.toInt()}};
    auto ler = [&](const QString& sql) { return lerLinhas(banco_, sql, params); };

    const auto unidades = ler(kSqlUnidade);
    if (unidades.empty()) {
        r.problemas << QStringLiteral("Unidade gestora %1 não cadastrada.").arg(o.undGestora);
        return r;
    }
    const LinhaBanco& u = unidades.front();
    const QString cnpj = u.texto("CNPJ").rightJustified(14, u'0');
    if (!ValidarCNPJ(cnpj))
        r.problemas << QStringLiteral("C.N.P.J. da unidade gestora inválido: \"%1\".").arg(u.texto("CNPJ"));
    const QString cpf = SomenteDigitos(o.cpf);
    if (!ValidarCPF(cpf))
        r.problemas << kMsgManadCpfInvalido;
    const auto credores = ler(kSqlCredores);
    for (const LinhaBanco& f : credores) {
        const QString doc = f.texto("CPFCNPJ");
        const bool pj = f.texto("TIPOCREDOR") == QLatin1String("2");
        if (pj ? !ValidarCNPJ(doc) : !ValidarCPF(doc.mid(3, 11)))
            r.problemas << QStringLiteral("Credor %1 %2: %3 inválido \"%4\".")
                               .arg(inteiro(f.valor("CODIGO"), 5), f.texto("NOME"),
                                    pj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"), doc);
    }
    const auto obras = ler(kSqlObras);
    for (const LinhaBanco& w : obras)
        if (tipoObra(w.texto("TIPO")).isEmpty())
            r.problemas << QStringLiteral("Empenho %1: a obra \"%2\" tem o tipo \"%3\", que não é um tipo de obra.")
                               .arg(inteiro(w.valor("NEMP"), 7), w.texto("NUMEROOBRA"), w.texto("TIPO"));
    if (!r.problemas.isEmpty())
        return r;

    const QString& ano = o.anoExercicio;
    const QString caminho = QDir(o.pasta).filePath(QStringLiteral("MANAD") + ano + QStringLiteral(".txt"));
    LinhasManad f(caminho);
    const int passos = 20;
    int passo = 0;
    auto avancar = [&] {
        if (progresso)
            progresso(++passo, passos);
    };
    static const QStringList kFinalidades = {QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("90")};
    const QString inicio = QStringLiteral("0101") + ano, fim = QStringLiteral("3112") + ano;
    f.linha(QStringLiteral("0000"), {u.texto("RAZSOC"),
                                     cnpj,
                                     {},
                                     {},
                                     {},
                                     u.texto("UF"),
                                     {},
                                     u.texto("CODMUNICIPIO"),
                                     {},
                                     {},
                                     QStringLiteral("1"),
                                     inicio,
                                     fim,
                                     QStringLiteral("003"),
                                     kFinalidades.value(o.finalidade, kFinalidades[0]),
                                     QStringLiteral("2")});
    f.linha(QStringLiteral("0001"), {QStringLiteral("0")});
    f.linha(
        QStringLiteral("0100"),
        {o.nome.trimmed(), o.cargo.trimmed(), inicio, fim, {}, cpf, SomenteDigitos(o.telefone), {}, o.email.trimmed()});
    auto fecharBloco = [&f](QChar bloco, const QString& registro) {
        f.linha(registro, {QString::number(f.contagem().blocos.count(bloco) ? f.contagem().blocos.at(bloco) + 1 : 1)});
    };
    fecharBloco(u'0', QStringLiteral("0990"));
    f.linha(QStringLiteral("I001"), {QStringLiteral("1")});
    fecharBloco(u'I', QStringLiteral("I990"));
    f.linha(QStringLiteral("K001"), {QStringLiteral("1")});
    fecharBloco(u'K', QStringLiteral("K990"));
    avancar();

    f.linha(QStringLiteral("L001"), {QStringLiteral("0")});
    auto classificacao = [](const LinhaBanco& e) {
        const QString orgao = e.texto("ORGAO");
        return QStringList{orgao, unidadeManad(orgao), e.texto("FUNCAO"), e.texto("SUBFUNCAO"), e.texto("PROGRAMA"),
                           {},    e.texto("ACAO"),     e.texto("NDESP"),  e.texto("FONTE"),     {}};
    };
    // L050: commitments, then their annulments.
    for (const LinhaBanco& e : ler(kSqlEmpenhos))
        f.linha(QStringLiteral("L050"), classificacao(e) << inteiro(e.valor("NEMP"), 7) << data(e.valor("DATA"))
                                                         << valor(e.valor("VALOR")) << QStringLiteral("D")
                                                         << inteiro(e.valor("CODCREDOR"), 5) << e.texto("HISTORICO"));
    for (const LinhaBanco& e : ler(kSqlAnulacoes))
        f.linha(QStringLiteral("L050"), classificacao(e) << inteiro(e.valor("EMPENHO"), 7) << data(e.valor("DATA"))
                                                         << valor(e.valor("VALOR")) << QStringLiteral("C")
                                                         << inteiro(e.valor("CODCREDOR"), 5) << e.texto("MOTIVO"));
    avancar();
    // L100: liquidations, then their reversals.
    for (const LinhaBanco& l : ler(kSqlLiquidacoes)) {
        const QString nemp = inteiro(l.valor("EMPENHO"), 7);
        f.linha(QStringLiteral("L100"),
                {nemp, inteiro(l.valor("CODIGO"), 7), data(l.valor("DATA")), valor(l.valor("VALOR")),
                 QStringLiteral("D"), QStringLiteral("LIQUIDACAO DO EMPENHO ") + nemp});
    }
    for (const LinhaBanco& l : ler(kSqlEstornosLiq)) {
        const QString nemp = inteiro(l.valor("EMPENHO"), 7);
        f.linha(QStringLiteral("L100"),
                {nemp, l.texto("CODIGO"), data(l.valor("DATA")), valor(l.valor("VALOR")), QStringLiteral("C"),
                 QStringLiteral("ESTORNO DA LIQUIDACAO DO EMPENHO ") + nemp});
    }
    avancar();
    // L150: budget payments and their reversals.
    for (const LinhaBanco& c : ler(kSqlPagamentos)) {
        const QString orgao = c.texto("EORGAO");
        const QString unidade = orgao + unidadeManad(orgao);
        f.linha(QStringLiteral("L150"),
                {inteiro(c.valor("NEMP"), 7), inteiro(c.valor("CODIGO"), 6), data(c.valor("DATAMOV")),
                 valor(c.valor("VL_EMP")),
                 c.valor("TPLANCAMENTO").asInt() == 2 ? QStringLiteral("C") : QStringLiteral("D"), c.texto("HISTORICO"),
                 c.texto("PCASP_CONTA"), unidade, c.texto("PCASP_CHAVE"), unidade});
    }
    avancar();
    // L200: the revenue items with forecast and collection.
    for (const LinhaBanco& rc : ler(kSqlReceitas)) {
        const QString codigo = rc.texto("CODIGO");
        QString nivel = QStringLiteral("3");
        if (codigo.mid(2, 8) == QLatin1String("00000000"))
            nivel = QStringLiteral("2");
        if (codigo.mid(1, 9) == QLatin1String("000000000"))
            nivel = QStringLiteral("1");
        f.linha(QStringLiteral("L200"),
                {ano, codigo, o.codigoSecretaria + QStringLiteral("02000"), valor(rc.valor("VALORLEI")),
                 valor(rc.valor("VALORATMES")), QStringLiteral("000"), rc.texto("DESCR"),
                 rc.texto("ESCRITURADA") == QLatin1String("N") ? QStringLiteral("S") : QStringLiteral("A"), nivel});
    }
    avancar();
    // L250: the appropriations with their credits and execution.
    for (const LinhaBanco& d : ler(kSqlDotacoes)) {
        auto v = [&d](const char* c) { return d.valor(c).asCurrency(); };
        const QString orgao = d.texto("ORGAO");
        f.linha(QStringLiteral("L250"), {ano,
                                         orgao,
                                         unidadeManad(orgao),
                                         d.texto("FUNCAO"),
                                         d.texto("SUBFUNCAO"),
                                         d.texto("PROGRAMA"),
                                         {},
                                         d.texto("ACAO"),
                                         {},
                                         d.texto("NDESP"),
                                         d.texto("FONTE"),
                                         v("VL_LEIATUAL").format(u"#0.00"),
                                         // No monetary update of appropriations in municipal budgets.
                                         Currency().format(u"#0.00"),
                                         v("VALOR_SUP").format(u"#0.00"),
                                         v("VALOR_ESP").format(u"#0.00"),
                                         v("VALOR_EXT").format(u"#0.00"),
                                         v("VALOR_ANU").format(u"#0.00"),
                                         {},
                                         {},
                                         (v("VL_EMP") - v("VL_ANUEMP")).format(u"#0.00"),
                                         (v("VL_LIQUIDADO") - v("VL_ESTLIQUIDACAO")).format(u"#0.00"),
                                         (v("VL_PAG") - v("VL_ESTPAG")).format(u"#0.00"),
                                         {}});
    }
    avancar();
    // L300: credit decrees, with the appropriations they reduce.
    for (const LinhaBanco& d : ler(kSqlDecretos)) {
        const QString tipo = d.texto("TIPO");
        const QString especie = tipo == QLatin1String("S")   ? QStringLiteral("1")
                                : tipo == QLatin1String("E") ? QStringLiteral("2")
                                : tipo == QLatin1String("X") ? QStringLiteral("3")
                                                             : QString();
        // The source of the credit and the amount it gives, each source from
        // its own column; with several, the last of the court's order wins;
        // with none, an empty code and zero.
        QString origem;
        Currency valorOrigem;
        for (const auto& [coluna, codigo] : {std::pair{"VALOR_SF", "1"}, std::pair{"VALOR_EA", "2"},
                                             std::pair{"VALOR_AD", "5"}, std::pair{"VALOR_OC", "3"}})
            if (const Currency v = d.valor(coluna).asCurrency(); v > Currency()) {
                origem = QString::fromLatin1(codigo);
                valorOrigem = v;
            }
        f.linha(QStringLiteral("L300"), {d.texto("NUMERO"), data(d.valor("DATA")), valor(d.valor("VALOR")),
                                         valorOrigem.format(u"#0.00"), especie, origem});
    }
    avancar();
    // L350 to L800: the registries.
    const auto orgaos = ler(kSqlOrgaos);
    for (const LinhaBanco& g : orgaos)
        f.linha(QStringLiteral("L350"), {ano, g.texto("CODIGO"), g.texto("DESCR")});
    const QString cnpjEntidade = o.cnpjEntidade.isEmpty() ? cnpj : o.cnpjEntidade;
    for (const LinhaBanco& g : orgaos)
        f.linha(QStringLiteral("L400"), {ano, g.texto("CODIGO"), unidadeManad(g.texto("CODIGO")), g.texto("DESCR"),
                                         poder(g.texto("PODER")), cnpjEntidade});
    avancar();
    for (const auto& [registro, sql] : {std::pair{"L450", kSqlFuncoes}, std::pair{"L500", kSqlSubFuncoes},
                                        std::pair{"L550", kSqlProgramas}, std::pair{"L650", kSqlAcoes}}) {
        const QString reg = QString::fromLatin1(registro);
        for (const LinhaBanco& c : ler(sql)) {
            QStringList campos{ano, c.texto("CODIGO"), c.texto("DESCR")};
            if (reg == QLatin1String("L650"))
                campos << QStringLiteral("02");
            f.linha(reg, campos);
        }
        avancar();
    }
    for (const LinhaBanco& n : ler(kSqlNaturezas)) {
        const QString c = n.texto("CODIGO");
        QString nivel;
        if (c.mid(0, 1) != QLatin1String("0"))
            nivel = QStringLiteral("1");
        if (c.mid(1, 1) != QLatin1String("0"))
            nivel = QStringLiteral("2");
        if (c.mid(2, 2) != QLatin1String("00"))
            nivel = QStringLiteral("3");
        if (c.mid(4, 2) != QLatin1String("00"))
            nivel = QStringLiteral("4");
        f.linha(QStringLiteral("L700"),
                {ano, c, n.texto("DESCR"),
                 n.texto("ACEITA") == QLatin1String("S") ? QStringLiteral("A") : QStringLiteral("S"), nivel});
    }
    avancar();
    for (const LinhaBanco& c : credores) {
        const QString doc = c.texto("CPFCNPJ");
        const bool pj = c.texto("TIPOCREDOR") == QLatin1String("2");
        QString cep = RemoverSimbolosEspacos(c.texto("CEP"));
        if (cep.size() != 8)
            cep = QStringLiteral("58000000");
        f.linha(QStringLiteral("L750"), {ano,
                                         inteiro(c.valor("CODIGO"), 5),
                                         c.texto("NOME"),
                                         c.texto("TIPOCREDOR"),
                                         pj ? doc : QString(),
                                         pj ? QString() : doc.mid(3, 11),
                                         c.texto("PISPASEP"),
                                         c.texto("RUA"),
                                         c.texto("CIDADE"),
                                         c.texto("UF"),
                                         cep,
                                         {}});
    }
    avancar();
    for (const LinhaBanco& w : obras)
        f.linha(QStringLiteral("L800"), {ano,
                                         w.texto("NDESP"),
                                         inteiro(w.valor("CODCREDOR"), 5),
                                         inteiro(w.valor("NEMP"), 7),
                                         tipoObra(w.texto("TIPO")),
                                         {},
                                         w.texto("DESCRICAO")});
    avancar();
    fecharBloco(u'L', QStringLiteral("L990"));

    // Block 9: every register with its lines; 9900, 9990 and 9999 count
    // the lines about to be written.
    f.linha(QStringLiteral("9001"), {QStringLiteral("0")});
    const QStringList& todos = registrosManad();
    for (const QString& reg : todos) {
        int n = f.contagem().registro(reg);
        if (reg == QLatin1String("9900"))
            n = int(todos.size());
        else if (reg == QLatin1String("9990") || reg == QLatin1String("9999"))
            n = 1;
        f.linha(QStringLiteral("9900"), {reg, QString::number(n)});
    }
    f.linha(QStringLiteral("9990"), {QString::number(f.contagem().blocos.at(u'9') + 2)});
    f.linha(QStringLiteral("9999"), {QString::number(f.contagem().total + 1)});
    f.concluir();
    avancar();
    r.arquivo = caminho;
    r.contagem = f.contagem();
    return r;
}

} // namespace tavrin
