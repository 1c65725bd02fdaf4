/*
 * Writes the DIRF text file of one calendar year for one managing unit. gerar first checks the
 * year's layout, the two withholding keys, the unit and the codes of those to be declared, and
 * opens no file while a check fails. lerValores then gathers the year's movements into month
 * tables per creditor, and the write functions send header, beneficiaries and closing record, in
 * that order, through the layouts declared here. One ResumoDirf goes along and collects the count
 * and the totals.
 */
#include "exports/governo/GeradorDirf.h"

#include "core/DelimitedLayout.h"
#include "core/CpfCnpj.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "exports/governo/UnidadeGestoraArquivo.h"

#include <QDir>
#include <QSet>
#include <map>

using namespace Qt::StringLiterals;

namespace tavrin {

namespace {

const QString kSqlUnidadeDirf = QStringLiteral(
    R"(select CNPJ, RAZSOC, CPFRESP, NOMERESP, DDD, TELCONTATO, EMAIL from TBEMPRESA where UND_GESTORA = :ug)");

// The unit's bank accounts: those of the work groups of its organs. Read
// once and bound as a list: as a subquery it would run again for every
// movement of the year.
const QString kSqlContasUnidade = QStringLiteral(R"(
select p.CODIGO from TBPCONTAS p join TBORGAO o on o.GRUPO_CONT = p.GRUPO_CONTA
 where p.TIPOCONTA = '1' and o.UND_GESTORA = :ug)");
// Takes the place of %1 through comContas. It speaks of c, so a select that uses it must give
// TBCAIXA that alias.
const QString kContasUnidade = QStringLiteral("c.CODCONTA in (:contas)");
// The account the IRRF key names, when it is a withholding account (RETENCAO
// other than '0'): a key of any other account, or of none, would declare
// every withholding as zero.
const QString kSqlContaRetencao =
    QStringLiteral(R"(select first 1 1 from TBPCONTAS where CODIGO = :chave and coalesce(trim(RETENCAO), '0') <> '0')");

// Individuals (tipo '1'): who had IRRF withheld under the IRRF key, or
// (todos) who was paid for a commitment. The movements are read once into a
// derived table: tbCaixa has no index by creditor.
const QString kSqlPessoasFisicas = QStringLiteral(R"(
select f.NOME, f.CPFCNPJ from TBFORNEC f
  join (select distinct c.FORNECEDOR from TBCAIXA c
         where c.TPLANCAMENTO = 1 and %1
           and ((:todos = 0 and c.RD = 1 and c.CHAVE = :irrf)
             or (:todos = 1 and c.RD = 2 and (c.NEMP is not null or c.NEMP_RP is not null)))) x
    on x.FORNECEDOR = f.CPFCNPJ
 where f.TIPOCREDOR = '1'
 order by f.CPFCNPJ)");

// Companies with a withholding on a commitment of other than personnel (31).
const QString kSqlPessoasJuridicas = QStringLiteral(R"(
select f.NOME, f.CPFCNPJ from TBFORNEC f
  join (select distinct c.FORNECEDOR from TBCAIXA c
         where c.RD = 1 and c.TPLANCAMENTO = 1 and c.FORNECEDOR <> :declarante and %1
           and (:todos = 1 or c.CHAVE = :irrf)
           and (exists (select 1 from TBEMPENHO e where e.NEMP = c.NEMP and not (e.NDESP starting with '31'))
             or exists (select 1 from TBRESTOSAPG r where r.NEMP = c.NEMP_RP
                           and not (r.NDESP starting with '31')))) x
    on x.FORNECEDOR = f.CPFCNPJ
 where f.TIPOCREDOR = '2'
 order by f.CPFCNPJ)");

// The year's payments of commitments on the unit's accounts, each with the
// nature of its commitment. A zero or empty IRRF percentage counts as the
// whole gross amount.
const QString kSqlPagamentos = QStringLiteral(R"(
select c.FORNECEDOR, c.MMAA, c.NEMP, c.NEMP_RP, c.ANO_RP, c.PARCELA,
       c.VL_EMP * coalesce(nullif(c.VIBIRRF, 0), 100) / 100 BASE, e.NDESP, r.NDESP
  from TBCAIXA c
  left join TBEMPENHO e on e.NEMP = c.NEMP
  left join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
 where c.RD = 2 and c.TPLANCAMENTO = 1 and c.MMAA in (:meses) and %1)");

// The year's withholdings under the two keys on the unit's accounts.
const QString kSqlRetencoes = QStringLiteral(R"(
select c.FORNECEDOR, c.MMAA, c.CHAVE, c.NEMP, c.NEMP_RP, c.ANO_RP, c.PARCELA, c.VALOR
  from TBCAIXA c
 where c.RD = 1 and c.TPLANCAMENTO = 1 and c.CHAVE in (:irrf, :inss) and c.MMAA in (:meses) and %1)");

// Every reversal of a payment (rd 2) or of a withholding (rd 1), whatever its month.
const QString kSqlEstornos = QStringLiteral(R"(
select FORNECEDOR, RD, CHAVE, NEMP, NEMP_RP, ANO_RP, PARCELA from TBCAIXA
 where TPLANCAMENTO = 2 and RD in (1, 2) and (NEMP is not null or NEMP_RP is not null))");

// The keys a reversal is matched by: the commitment and instalment, or the
// restos a pagar commitment, its year and instalment (a null never matches).
QStringList chavesEstorno(const db::Value& fornecedor, const QString& prefixo, const db::Value& nemp,
                          const db::Value& nempRp, const db::Value& anoRp, const db::Value& parcela)
{
    QStringList r;
    if (parcela.isNull())
        return r;
    // For creditor "F", prefix "P" and instalment 1, commitment 123 gives "F|P|1|E123", and
    // commitment 45 of 2019 among the restos a pagar gives "F|P|1|R45/2019". The E and the R keep
    // the two kinds apart when their numbers are equal.
    const QString base = fornecedor.asString() + u'|' + prefixo + u'|' + parcela.asString() + u'|';
    if (!nemp.isNull())
        r << base + QStringLiteral("E") + nemp.asString();
    if (!nempRp.isNull() && !anoRp.isNull())
        r << base + QStringLiteral("R") + nempRp.asString() + u'/' + anoRp.asString();
    return r;
}

// One shared key is enough: a movement with both NEMP and NEMP_RP has two keys and counts as
// reversed if either is found. With no keys the answer is false.
bool estornado(const QSet<QString>& estornos, const QStringList& chaves)
{
    for (const QString& c : chaves)
        if (estornos.contains(c))
            return true;
    return false;
}

// Looks at the fifth and sixth characters: "33901400" gives "14" and is true, "33903600" gives
// "36" and is false. A text of under six characters matches neither. lerValores uses the answer to
// choose between isentos and tributaveis.
bool diaria(const QString& ndesp)
{
    const QString e = ndesp.mid(4, 2);
    return e == u"14" || e == u"15";
}

// Twelve months of one kind of amount per creditor.
using Meses = std::array<Currency, 12>;
using PorCredor = std::map<QString, Meses>;

// Pads on the left and does not cut: "123" with n = 5 becomes "00123", a longer text stays whole,
// and an empty one becomes n zeros.
QString zeros(const QString& texto, int n)
{
    return texto.trimmed().rightJustified(n, u'0');
}

// The records of the file: the record's name, then every field followed by
// "|"; a "|" inside a text is taken out and its blanks at the ends go; a line
// break inside a text stays; amounts in whole cents of at least three digits.
constexpr FormatoDelimitado kFormatoDirf{.separadorAposCada = true,
                                         .separadorNoTexto = FormatoDelimitado::Separador::Retirado,
                                         .quebras = FormatoDelimitado::Quebra::Mantida,
                                         .aparar = true};

// Puts the record's name in front as field 0, so the first field a caller lists ends up at index
// 1; valorDirf counts on that.
DelimitedLayout registro(const char* codigo, std::vector<CampoDelimitado> campos)
{
    campos.insert(campos.begin(), {"REG", Kind::Code, constant(codigo)});
    return {QString::fromLatin1(codigo), kFormatoDirf, std::move(campos)};
}
// The field's name is also the key of its value, so the MapaValores given to escrever must use the
// same spelling.
CampoDelimitado texto(const char* nome)
{
    return {nome, Kind::Text, column(nome)};
}
// Carries its value in the layout itself, so the code that writes the record does not supply it;
// an empty one still keeps its place in the line.
CampoDelimitado fixo(const char* nome, const char* valor)
{
    return {nome, Kind::Code, constant(valor)};
}

// The order of the fields in these layouts is their order in the line, so a new field goes in at
// its place and not simply at the end.
const DelimitedLayout kDirf = registro("Dirf", {{"ANO_REFERENCIA", Kind::Number, column("ANO_REFERENCIA")},
                                                {"ANO_CALENDARIO", Kind::Number, column("ANO_CALENDARIO")},
                                                texto("RETIFICADORA"),
                                                texto("NUMERO_RECIBO"),
                                                texto("IDENTIFICADOR_LEIAUTE")});
const DelimitedLayout kRespo = registro("RESPO", {texto("CPF"), texto("NOME"), texto("DDD"), texto("TELEFONE"),
                                                  fixo("RAMAL", ""), fixo("FAX", ""), texto("EMAIL")});
const DelimitedLayout kDecpj =
    registro("DECPJ", {texto("CNPJ"), texto("NOME"), fixo("NATUREZA_DECLARANTE", "2"), texto("CPF_RESPONSAVEL"),
                       fixo("SOCIO_OSTENSIVO", "N"), fixo("DEPOSITARIO_CREDITO_JUDICIAL", "N"),
                       fixo("ADMINISTRADORA_FUNDOS", "N"), fixo("RENDIMENTOS_EXTERIOR", "N"), fixo("PLANO_SAUDE", "N"),
                       fixo("COPA_DO_MUNDO", "N"), fixo("OLIMPIADAS", "N"), fixo("SITUACAO_ESPECIAL", "N"),
                       fixo("DATA_EVENTO", "")});
const DelimitedLayout kIdrec = registro("IDREC", {texto("CODIGO_RECEITA")});
const DelimitedLayout kBpfdec = registro("BPFDEC", {texto("CPF"), texto("NOME"), fixo("DATA_LAUDO", ""),
                                                    fixo("ALIMENTANDO", "N"), fixo("PREVIDENCIA_PRIVADA", "N")});
const DelimitedLayout kBpjdec = registro("BPJDEC", {texto("CNPJ"), texto("NOME")});
const DelimitedLayout kFim = registro("FIMDirf", {});

// Twelve months of one kind of amount, then the thirteenth salary's (for
// individuals "000", for companies empty).
DelimitedLayout valoresMensais(const char* codigo)
{
    std::vector<CampoDelimitado> campos;
    // The field names are padded and the value keys are not: March is MES_03 but is looked up as
    // "3". escreverMeses builds the same unpadded keys.
    for (int m = 1; m <= 12; ++m)
        campos.push_back(
            {QStringLiteral("MES_%1").arg(m, 2, 10, QLatin1Char('0')), Kind::Money, column(QString::number(m))});
    campos.push_back(texto("DECIMO_TERCEIRO"));
    return registro(codigo, std::move(campos));
}
const DelimitedLayout kRtrt = valoresMensais("RTRT");
const DelimitedLayout kRtpo = valoresMensais("RTPO");
const DelimitedLayout kRtirf = valoresMensais("RTIRF");
const DelimitedLayout kRidac = valoresMensais("RIDAC");

// The CPF of an individual creditor: CPFCNPJ keeps it as "000" + its eleven digits.
QString cpfDoCredor(const QString& cpfCnpj)
{
    const QString d = cpfCnpj.trimmed();
    // Any other shape comes back merely trimmed, to be judged by the CPF check in gerar. Pass
    // individuals alone: a CNPJ also has fourteen digits, and one that begins with 000 would lose
    // them here.
    return d.size() == 14 && d.startsWith(QStringLiteral("000")) ? d.mid(3) : d;
}

// The creditor key is the text as the database gives it, so a search must use the untrimmed code,
// as escreverBeneficiarios does.
struct Valores {
    PorCredor tributaveis, isentos, retidoIrrf, retidoInss;
};

QString comContas(const QString& sql)
{
    return sql.arg(kContasUnidade);
}

// The year's amounts of every creditor, read once (month keys MM + AAAA);
// a payment or withholding with a reversal, whatever its month, left out.
Valores lerValores(db::Database& banco, const OpcoesDirf& o, int irrf, int inss,
                   const std::vector<db::Value>& contasUnidade)
{
    Valores v;
    std::vector<db::Value> meses;
    // For 2021 the keys run from "012021" to "122021".
    for (int m = 1; m <= 12; ++m)
        meses.emplace_back(QStringLiteral("%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(o.anoCalendario));
    QSet<QString> estornos;
    {
        db::Query q(banco);
        q.setSql(kSqlEstornos);
        q.open();
        for (; !q.eof(); q.next()) {
            // A payment's reversal is filed under "P" and a withholding's under its own key, so
            // undoing a withholding leaves the payment in the sums, and the other way round.
            const QString prefixo = q.field(1).asInt() == 2 ? QStringLiteral("P") : q.field(2).asString();
            for (const QString& c : chavesEstorno(q.field(0), prefixo, q.field(3), q.field(4), q.field(5), q.field(6)))
                estornos.insert(c);
        }
    }
    // Month text to array index: "032021" gives 3 and then index 2. The bound keeps the index
    // between 0 and 11 even for a text that is not a number, which toInt reads as 0.
    auto mes = [](const db::Value& mmaa) { return std::size_t(qBound(1, mmaa.asString().left(2).toInt(), 12) - 1); };
    // Without baseCalculo both payment tables stay empty, and since escreverMeses writes nothing
    // for a creditor it cannot find, no RTRT or RIDAC record appears.
    if (o.baseCalculo) {
        db::Query q(banco);
        q.setSql(comContas(kSqlPagamentos));
        q.bindList(QStringLiteral("meses"), meses).bindList(QStringLiteral("contas"), contasUnidade);
        q.open();
        for (; !q.eof(); q.next()) {
            if (estornado(estornos, chavesEstorno(q.field(0), QStringLiteral("P"), q.field(2), q.field(3), q.field(4),
                                                  q.field(5))))
                continue;
            const QString fornecedor = q.field(0).asString();
            // The select has already applied the percentage: 1000 with VIBIRRF 40 arrives as 400,
            // with 0 or null as 1000.
            const Currency base = q.field(6).asCurrency();
            // Column 7 is the nature from TBEMPENHO and 8 the one from TBRESTOSAPG. The first that
            // is filled chooses the table, and the break keeps the amount from being added twice;
            // a payment with neither is left out.
            for (int n : {7, 8}) {
                if (q.field(n).isNull())
                    continue;
                (diaria(q.field(n).asString()) ? v.isentos : v.tributaveis)[fornecedor][mes(q.field(1))] += base;
                break;
            }
        }
    }
    {
        db::Query q(banco);
        q.setSql(comContas(kSqlRetencoes));
        q.bindList(QStringLiteral("meses"), meses)
            .bind(QStringLiteral("irrf"), irrf)
            .bind(QStringLiteral("inss"), inss)
            .bindList(QStringLiteral("contas"), contasUnidade);
        q.open();
        for (; !q.eof(); q.next()) {
            if (estornado(estornos, chavesEstorno(q.field(0), q.field(2).asString(), q.field(3), q.field(4), q.field(5),
                                                  q.field(6))))
                continue;
            const int chave = q.field(2).asInt();
            // One account under both keys counts once, as IRRF.
            PorCredor& destino = chave == irrf ? v.retidoIrrf : v.retidoInss;
            destino[q.field(0).asString()][mes(q.field(1))] += q.field(7).asCurrency();
        }
    }

    return v;
}

// Dirf, RESPO, DECPJ and the individuals' receipt code.
void escreverCabecalho(ArquivoDelimitado& arquivo, const OpcoesDirf& o, const EdicaoDirf& edicao, const ResumoDirf& s,
                       const QString& cpfResp, const db::Query& u)
{
    // Reads from the query gerar left open on the unit's row, so that query must not be moved or
    // reused before the header is written.
    auto campo = [&u](const char* c) { return u.field(QString::fromLatin1(c)).asString().trimmed(); };
    // The reference year is the one after the calendar year: 2021 gives 2022.
    arquivo.escrever(kDirf, MapaValores{{u"ANO_REFERENCIA"_s, std::int64_t(o.anoCalendario + 1)},
                                        {u"ANO_CALENDARIO"_s, std::int64_t(o.anoCalendario)},
                                        {u"RETIFICADORA"_s, o.retificadora ? u"S"_s : u"N"_s},
                                        {u"NUMERO_RECIBO"_s, s.reciboAnterior},
                                        {u"IDENTIFICADOR_LEIAUTE"_s, edicao.identificador}});
    arquivo.escrever(kRespo, MapaValores{{u"CPF"_s, cpfResp},
                                         {u"NOME"_s, campo("NOMERESP")},
                                         {u"DDD"_s, zeros(campo("DDD"), 2)},
                                         {u"TELEFONE"_s, zeros(campo("TELCONTATO"), 8)},
                                         {u"EMAIL"_s, campo("EMAIL")}});
    arquivo.escrever(
        kDecpj,
        MapaValores{{u"CNPJ"_s, s.cnpjDeclarante}, {u"NOME"_s, campo("RAZSOC")}, {u"CPF_RESPONSAVEL"_s, cpfResp}});
    // Written even when no individual follows, unlike the companies' receipt code, which needs at
    // least one company.
    arquivo.escrever(kIdrec, MapaValores{{u"CODIGO_RECEITA"_s, u"0588"_s}});
}

// The unit's bank accounts, bound as a list in the selects of the run.
std::vector<db::Value> lerContasUnidade(db::Database& banco, const QString& undGestora)
{
    std::vector<db::Value> contas;
    db::Query q(banco);
    q.setSql(kSqlContasUnidade);
    q.bind(QStringLiteral("ug"), undGestora);
    q.open();
    for (; !q.eof(); q.next())
        contas.push_back(q.field(0));
    return contas;
}

// MontarValoresMensaisDIRF: the record unless every month is zero; each
// month's amount goes into its total.
void escreverMeses(ArquivoDelimitado& arquivo, const DelimitedLayout& registro, const PorCredor& fonte,
                   const QString& credor, Currency& total, bool decimoTerceiro)
{
    const auto it = fonte.find(credor);
    // A creditor without movements of this kind gets no record, and the total stays as it is.
    if (it == fonte.end())
        return;
    MapaValores meses{{u"DECIMO_TERCEIRO"_s, decimoTerceiro ? u"000"_s : QString()}};
    bool algum = false;
    for (std::size_t m = 0; m < it->second.size(); ++m) {
        total += it->second[m];
        meses.emplace(QString::number(m + 1), it->second[m]);
        // The test is on rounded cents, so a month of 0.004 does not call for a record while 0.005
        // does; the total takes the amount in either case.
        algum = algum || it->second[m].cents(Rounding::HalfAwayFromZero) != 0;
    }
    if (algum)
        arquivo.escrever(registro, meses);
}

using Beneficiarios = std::vector<std::vector<db::Value>>;

// The individuals (receipt code 0588) and then the companies (1708), each
// with its monthly amounts.
void escreverBeneficiarios(ArquivoDelimitado& arquivo, const EdicaoDirf& edicao, const Beneficiarios& fisicas,
                           const Beneficiarios& juridicas, const Valores& v, ResumoDirf& s)
{
    // The monthly records name no creditor: their fields are just the months and the thirteenth.
    // They belong to the BPFDEC written before them, so that record has to come first and no other
    // creditor's may slip in between.
    for (const auto& b : fisicas) {
        const QString credor = b[1].asString();
        arquivo.escrever(kBpfdec, MapaValores{{u"CPF"_s, zeros(cpfDoCredor(credor), 11)},
                                              {u"NOME"_s, RemoverSimbolos(b[0].asString())}});
        ++s.quantidadeBeneficiarios;
        escreverMeses(arquivo, kRtrt, v.tributaveis, credor, s.TotalRTRTDIRF, true);
        escreverMeses(arquivo, kRtpo, v.retidoInss, credor, s.TotalRTPODIRF, true);
        escreverMeses(arquivo, kRtirf, v.retidoIrrf, credor, s.TotalRTIRFDIRF, true);
        // In an edition without RIDAC the amounts in isentos are neither written nor added to
        // TotalRIDACDIRF.
        if (edicao.ridac)
            escreverMeses(arquivo, kRidac, v.isentos, credor, s.TotalRIDACDIRF, true);
    }
    // No companies, no second receipt code; this also covers an edition for which gerar did not
    // read them.
    if (juridicas.empty())
        return;
    arquivo.escrever(kIdrec, MapaValores{{u"CODIGO_RECEITA"_s, u"1708"_s}});
    for (const auto& b : juridicas) {
        const QString credor = b[1].asString();
        arquivo.escrever(kBpjdec,
                         MapaValores{{u"CNPJ"_s, credor.trimmed()}, {u"NOME"_s, RemoverSimbolos(b[0].asString())}});
        ++s.quantidadeBeneficiarios;
        // Companies get just these two kinds; what lerValores gathered for them in retidoInss and
        // isentos is neither written nor totalled.
        escreverMeses(arquivo, kRtrt, v.tributaveis, credor, s.TotalRTRTDIRF, false);
        escreverMeses(arquivo, kRtirf, v.retidoIrrf, credor, s.TotalRTIRFDIRF, false);
    }
}

} // namespace

// One row per calendar year that can be declared; another year gives null, and gerar then refuses
// it. The rows are static, so the pointer stays good after the call. A new year needs its row and
// a larger array size. For 2017 companies and RIDAC are both off.
const EdicaoDirf* edicaoDirf(int anoCalendario)
{
    static const std::array<EdicaoDirf, 5> kEdicoes = {{
        {2017, QStringLiteral("Q84FV63"), false, false},
        {2018, QStringLiteral("T17BS45"), true, true},
        {2019, QStringLiteral("AT65HD8"), true, true},
        {2020, QStringLiteral("VR4QLM8"), true, true},
        {2021, QStringLiteral("XJFSFHB"), true, true},
    }};
    for (const EdicaoDirf& e : kEdicoes)
        if (e.anoCalendario == anoCalendario)
            return &e;
    return nullptr;
}

// Formats an amount as the file does by borrowing the first month's field, since index 0 holds the
// record's name. In whole cents of at least three digits, 1234.50 gives "123450" and 0.05 gives
// "005".
QString valorDirf(Currency valor)
{
    return formatarCampoDelimitado(kRtrt, kRtrt.campos[1], valor);
}

GeradorDirf::GeradorDirf(db::Database& banco) : banco_(banco)
{}

// A year without layout and unusable keys come back at once as warnings. From the unit onwards
// problems are collected, so that one message lists them all, and they stop the run before the
// amounts are read or the file is opened.
ResultadoDirf GeradorDirf::gerar(const OpcoesDirf& o) const
{
    ResultadoDirf r;
    const EdicaoDirf* edicao = edicaoDirf(o.anoCalendario);
    if (!edicao) {
        r.mensagem = kMsgAnoSemLeiauteDirf.arg(o.anoCalendario);
        r.icone = MsgIcon::Warning;
        return r;
    }
    bool okIrrf = false, okInss = false;
    const int irrf = o.conversorIrrf.trimmed().toInt(&okIrrf);
    const int inss = o.conversorInss.trimmed().toInt(&okInss);
    // Blank and non-numeric keys show up in the flags of toInt; zero parses well and needs its own
    // test.
    if (!okIrrf || !okInss || irrf == 0 || inss == 0) {
        r.mensagem = kMsgConversorDirf;
        r.icone = MsgIcon::Warning;
        return r;
    }

    // Kept open to the end, because escreverCabecalho still takes the names, phone and e-mail from
    // it.
    db::Query u(banco_);
    u.setSql(kSqlUnidadeDirf);
    u.bind(QStringLiteral("ug"), o.undGestora);
    u.open();
    QStringList problemas;
    if (u.eof())
        problemas << msgUnidadeGestoraNaoCadastrada(banco_, o.undGestora, o.unidade);
    auto campo = [&u](const char* c) { return u.field(QString::fromLatin1(c)).asString().trimmed(); };
    ResumoDirf& s = r.resumo;
    s.anoCalendario = o.anoCalendario;
    // Padded before the companies' select runs, since that select binds it to leave the declarant
    // out of its own list.
    s.cnpjDeclarante = zeros(campo("CNPJ"), 14);
    s.tipoDeclaracao = o.retificadora ? QStringLiteral("RETIFICADORA") : QStringLiteral("ORIGINAL");
    s.reciboAnterior = o.retificadora ? o.reciboAnterior.trimmed() : QString();
    s.reteveIrrf = o.todosFornecedores ? QStringLiteral("NÃO") : QStringLiteral("SIM");
    const QString cpfResp = zeros(campo("CPFRESP"), 11);
    if (banco_.value(kSqlContaRetencao, {{"chave", irrf}}).isNull())
        problemas << kMsgConversorIrrfSemRetencao.arg(o.conversorIrrf.trimmed());
    // Checked only when the unit was found: a missing unit is already on the list, and its codes
    // would tell nothing more.
    if (!u.eof() && !ValidarCNPJ(s.cnpjDeclarante))
        problemas << QStringLiteral("C.N.P.J. da unidade declarante inválido: \"%1\".").arg(campo("CNPJ"));
    if (!u.eof() && !ValidarCPF(cpfResp))
        problemas << QStringLiteral("C.P.F. do responsável (CPFRESP) inválido: \"%1\".").arg(campo("CPFRESP"));

    // Read once here and used by both beneficiary selects and by lerValores, so they all look at
    // the same accounts.
    const std::vector<db::Value> contasUnidade = lerContasUnidade(banco_, o.undGestora);
    auto beneficiarios = [&](const QString& sql) {
        db::Query q(banco_);
        q.setSql(comContas(sql));
        q.bind(QStringLiteral("todos"), o.todosFornecedores ? 1 : 0)
            .bind(QStringLiteral("irrf"), irrf)
            .bindList(QStringLiteral("contas"), contasUnidade);
        // Only the companies' select has a :declarante to bind.
        if (sql == kSqlPessoasJuridicas)
            q.bind(QStringLiteral("declarante"), s.cnpjDeclarante);
        q.open();
        return q.takeRows();
    };
    const auto fisicas = beneficiarios(kSqlPessoasFisicas);
    const auto juridicas = edicao->juridicas ? beneficiarios(kSqlPessoasJuridicas) : Beneficiarios{};
    for (const auto& b : fisicas)
        if (!ValidarCPF(cpfDoCredor(b[1].asString())))
            problemas << QStringLiteral("%1: C.P.F. inválido \"%2\".").arg(b[0].asString().trimmed(), b[1].asString());
    for (const auto& b : juridicas)
        if (!ValidarCNPJ(b[1].asString().trimmed()))
            problemas
                << QStringLiteral("%1: C.N.P.J. inválido \"%2\".").arg(b[0].asString().trimmed(), b[1].asString());
    if (!problemas.isEmpty()) {
        r.mensagem = kMsgDirfNaoGerada + u'\r' + problemas.join(u'\r');
        r.icone = MsgIcon::Error;
        return r;
    }

    const Valores v = lerValores(banco_, o, irrf, inss, contasUnidade);

    // For 2021 the name is DIRF2021.txt, so another run for the same year and folder goes to the
    // same path.
    s.arquivo = QDir(o.pasta).filePath(QStringLiteral("DIRF%1.txt").arg(o.anoCalendario));
    ArquivoDelimitado arquivo(s.arquivo, Codificacao::Windows1252);
    escreverCabecalho(arquivo, o, *edicao, s, cpfResp, u);

    escreverBeneficiarios(arquivo, *edicao, fisicas, juridicas, v, s);
    arquivo.escrever(kFim, MapaValores{});
    arquivo.concluir();
    return r;
}

} // namespace tavrin
