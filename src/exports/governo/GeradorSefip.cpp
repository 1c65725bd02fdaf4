/*
 * Builds one unit's file for one month from the accounting tables, or a list of the reasons why it
 * cannot be built. The run starts in gerar, which reads the unit's row, checks it with
 * conferirUnidade, collects the creditors through prestadores and checks them with
 * conferirPrestadores. Both checks append to one shared problem list instead of stopping at the
 * first finding. Only when that list is empty are records 00, 10, 30 and 90 written, in that
 * order, from name-to-value maps. The unit check also looks up the FPAS code that record 10 needs,
 * so it has to run before the writing.
 */
#include "exports/governo/GeradorSefip.h"

#include "core/CpfCnpj.h"
#include "core/Funcoes.h"
#include "core/RecordLayout.h"
#include "db/Query.h"
#include "exports/governo/UnidadeGestoraArquivo.h"
#include "exports/governo/LeiauteSefip.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace tavrin {

namespace {

// codigosRecolhimento reads the two columns by position, so CODIGO has to stay first.
const QString kSqlCodigosRecolhimento =
    QStringLiteral(R"(select CODIGO, DESCRICAO from TBCODRECSEFIP order by CODIGO)");

// The whole row is taken because the checks and the record maps pick its columns by name, some of
// them put together at run time with the RESP suffix.
const QString kSqlUnidade = QStringLiteral(R"(select * from TBEMPRESA where UND_GESTORA = :ug)");

// Several rows may share one CODFPA; the order with "first 1" settles on the lowest CODIGO.
const QString kSqlFpas = QStringLiteral(R"(select first 1 CODIGO from TFPAS where CODFPA = :fpas order by CODIGO)");

// Per creditor, the INSS base of the month's payments (tpl 1) or reversals
// (tpl 2) of service commitments of the year or of restos a pagar, on the
// unit's accounts. The base is VL_EMP x VIBINSS / 100 kept to four places:
// dividing the percentage first would cut it to two (20,55 % read as 20 %).
const QString kSqlPrestadores = QStringLiteral(R"(
select f.CPFCNPJ, f.PISPASEP, f.NOME, f.CATEGORIA, f.CBO, sum(c.VL_EMP * c.VIBINSS / 100) SOMA
  from TBFORNEC f
  join TBCAIXA c on c.FORNECEDOR = f.CPFCNPJ
 where c.TPLANCAMENTO = :tpl and c.MMAA = :mmaa and c.RD = 2
   and (:todos = 1 or (f.PISPASEP is not null and f.PISPASEP <> ''))
   and ((c.OE = 1 and exists (select 1 from TBEMPENHO e where e.NEMP = c.NEMP and e.MMAA <= :mmaa
                                 and (e.NDESP starting with '339036' or e.NDESP starting with '449051')))
     or (c.OE = 2 and exists (select 1 from TBRESTOSAPG r where r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
                                 and (r.NDESP starting with '339036' or r.NDESP starting with '449051'))))
   and c.CODCONTA in (select p.CODIGO from TBPCONTAS p join TBORGAO o on o.GRUPO_CONT = p.GRUPO_CONTA
                       where o.UND_GESTORA = :ug)
 group by f.CPFCNPJ, f.PISPASEP, f.NOME, f.CATEGORIA, f.CBO)");

// The recolhimento codes whose rules this file follows: FGTS and social
// security information of the unit's own workers, no service taker (record 20).
const QStringList kCodigosAceitos = {QStringLiteral("115"), QStringLiteral("650")};
// Worker categories the SEFIP program wants admission, birth, work-card or
// option dates for, which the accounting does not keep.
const QStringList kCategoriasComDatas = {QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("04"),
                                         QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"),
                                         QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("19"),
                                         QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("26")};

// Area code and number as the SEFIP program reads a telephone: digits only.
QString telefone(const QString& ddd, const QString& numero)
{
    // Punctuation goes and nothing is padded: "(11)" gives "11", and without a number only the
    // area code is left.
    return SomenteDigitos(ddd) + SomenteDigitos(numero);
}

bool pisValido(const QString& pis)
{
    // Comparing with the digits-only form refuses an 11-character text such as "123-4567890". The
    // number is refused and not cleaned because record 30 writes PISPASEP just as prestadores
    // returned it.
    return pis.size() == 11 && SomenteDigitos(pis) == pis && ValidarPIS(pis);
}

// The document in brackets tells creditors of the same name apart in the messages.
QString rotulo(const PrestadorSefip& p)
{
    return QStringLiteral("%1 (%2)").arg(p.NOME.trimmed(), p.CPFCNPJ);
}

// Records 00 and 10 carry an address each (the responsible party's, columns
// ending in RESP, and the unit's): the SEFIP program refuses one without
// street, number, district or a CEP of eight digits. `dono` names whose.
void conferirEndereco(const db::Query& u, const QString& sufixo, const QString& dono, QStringList& problemas)
{
    // The columns are base names: "RUA" becomes RUARESP with the suffix "RESP" and stays RUA with
    // an empty one. The labels hold accents and are read as UTF-8 further down, while the column
    // names are plain ASCII.
    const struct {
        const char* coluna;
        const char* nome;
    } endereco[] = {{"RUA", "Logradouro"}, {"NUMERO", "Número"}, {"BAIRRO", "Bairro"}};
    for (const auto& [coluna, nome] : endereco) {
        const QString c = QString::fromLatin1(coluna) + sufixo;
        // A field of blanks counts as not given. The message ends with the full column name, so
        // the user can tell which of the two addresses lacks it.
        if (u.field(c).asString().trimmed().isEmpty())
            problemas << QStringLiteral("%1 do endereço %2 (%3) não informado.").arg(QString::fromUtf8(nome), dono, c);
    }
    const QString c = QStringLiteral("CEP") + sufixo;
    const QString cep = u.field(c).asString().trimmed();
    // Digits are counted, not characters, so "12345-678" passes; the record maps drop the hyphen
    // when they write the CEP.
    if (SomenteDigitos(cep).size() != 8)
        problemas << QStringLiteral("CEP %1 (%2) não informado ou inválido: \"%3\".").arg(dono, c, cep);
}

// What the SEFIP program would refuse in the unit's row and the choices.
void conferirUnidade(db::Database& banco, const db::Query& u, const OpcoesSefip& o, QStringList& problemas,
                     QString& fpas)
{
    const QString cnpj = u.field(QStringLiteral("CNPJ")).asString();
    if (!ValidarCNPJ(cnpj))
        problemas << QStringLiteral("C.N.P.J. da unidade gestora inválido: \"%1\".").arg(cnpj);
    const QString cnpjResp = u.field(QStringLiteral("CNPJRESP")).asString();
    if (!ValidarCNPJ(cnpjResp))
        problemas << QStringLiteral("C.N.P.J. do responsável (CNPJRESP) inválido: \"%1\".").arg(cnpjResp);
    conferirEndereco(u, QStringLiteral("RESP"), QStringLiteral("do responsável"), problemas);
    conferirEndereco(u, {}, QStringLiteral("da unidade gestora"), problemas);
    // An empty code gets its own message, since telling the user which codes are accepted would
    // not help when there was none to choose.
    if (o.codigoRecolhimento.isEmpty())
        problemas << QStringLiteral("Nenhum código de recolhimento para a SEFIP cadastrado (TBCODRECSEFIP).");
    else if (!kCodigosAceitos.contains(o.codigoRecolhimento))
        problemas << QStringLiteral("Código de recolhimento %1: este sistema gera o arquivo apenas para os códigos %2.")
                         .arg(o.codigoRecolhimento, kCodigosAceitos.join(QStringLiteral(" e ")));
    // The rate must be above 0 and below 10 because valores10 writes it in tenths: 9,99 gives 99,
    // while 10,00 would give 100, a third digit.
    const db::Value rat = u.field(QStringLiteral("ALICSAT"));
    if (rat.isNull() || rat.asCurrency() <= Currency() || rat.asCurrency() >= Currency::fromUnits(10))
        problemas << QStringLiteral("Alíquota SAT/RAT (ALICSAT) da unidade não informada ou inválida.");
    // fpas receives the CODIGO found in TFPAS, not the unit's own FPAS text. A blank FPAS skips
    // the lookup and falls into the size test below with the same message. A CODIGO longer than
    // three characters is cut to three, and a shorter one is refused.
    const QString codFpa = u.field(QStringLiteral("FPAS")).asString().trimmed();
    fpas = codFpa.isEmpty() ? QString() : banco.value(kSqlFpas, {{"fpas", codFpa}}).asString().left(3);
    if (fpas.size() != 3)
        problemas << QStringLiteral("FPAS \"%1\" da unidade sem código na tabela TFPAS.").arg(codFpa);
    // Both tests are needed: "24-2" has four characters but changes when reduced to digits, so it
    // is refused.
    if (o.codigoGps.size() != 4 || SomenteDigitos(o.codigoGps) != o.codigoGps)
        problemas << QStringLiteral("Código de Pagamento GPS deve ter 4 dígitos: \"%1\".").arg(o.codigoGps);
    // Indicators 2, 3, 5 and 6 all need the date, because valores00 writes DATAFGTS for each of
    // them.
    if (o.indicadorFgts != u'1' && !o.dataFgts.isValid())
        problemas << QStringLiteral("Informe a data de recolhimento do FGTS (em atraso).");
    // Only indicator 2 needs this date; for 1 and 3 valores00 leaves DATAINSS empty whatever the
    // options hold.
    if (o.indicadorInss == u'2' && !o.dataInss.isValid())
        problemas << QStringLiteral("Informe a data de recolhimento do INSS (em atraso).");
}

// The SEFIP program refuses a worker's name with one letter three times in
// a row ("MARIAAA"), a typing slip it will not guess at; a roman numeral
// ("JOAO III") is a name's own part. Answers the run found, or nothing.
QString letrasRepetidas(const QString& nome)
{
    // The whole word must consist of I, V and X to be skipped, so "VIII" passes while the run in
    // "MARIII" is still reported. Being static, the expression is built once and not for each
    // name.
    static const QRegularExpression romano(QStringLiteral("^[IVX]+$"));
    for (const QString& palavra : nome.split(u' ', Qt::SkipEmptyParts)) {
        if (romano.match(palavra).hasMatch())
            continue;
        // i stands on the third letter of a possible run, so words of one or two letters never
        // enter the loop. In "MARIAAA" the run is complete at i = 6, and mid(4, 3) answers "AAA".
        // Repeated digits are not reported, because of isLetter.
        for (qsizetype i = 2; i < palavra.size(); ++i)
            if (palavra[i].isLetter() && palavra[i] == palavra[i - 1] && palavra[i] == palavra[i - 2])
                return palavra.mid(i - 2, 3);
    }
    return {};
}

// What the SEFIP program would refuse in the worker records.
void conferirPrestadores(const std::vector<PrestadorSefip>& ps, QStringList& problemas)
{
    QHash<QString, QStringList> porPis; // the creditors of each valid number
    for (const PrestadorSefip& p : ps) {
        // An invalid number is reported here and kept out of porPis, so creditors who share it are
        // not reported a second time as duplicates.
        if (!pisValido(p.PISPASEP))
            problemas << QStringLiteral("%1: PIS/PASEP inválido \"%2\".").arg(rotulo(p), p.PISPASEP);
        else
            porPis[p.PISPASEP] << rotulo(p);
        // Trimmed as record 30 trims it, so that "01 " is still recognised as category 01.
        if (p.CATEGORIA.trimmed().isEmpty())
            problemas << QStringLiteral("%1: sem CATEGORIA.").arg(rotulo(p));
        else if (kCategoriasComDatas.contains(p.CATEGORIA.trimmed()))
            problemas << QStringLiteral("%1: a categoria %2 exige datas (admissão, nascimento, CTPS) que o arquivo "
                                        "não informa.")
                             .arg(rotulo(p), p.CATEGORIA.trimmed());
        if (p.CBO.trimmed().isEmpty())
            problemas << QStringLiteral("%1: sem CBO.").arg(rotulo(p));
        // The test runs on the nomeSefip form because that is the text record 30 carries, not the
        // name as stored.
        if (const QString repetidas = letrasRepetidas(nomeSefip(p.NOME)); !repetidas.isEmpty())
            problemas << kMsgSefipLetrasRepetidas.arg(rotulo(p), repetidas);
    }
    // A QHash hands out its keys in no fixed order; sorting them keeps the messages in the same
    // order from one run to the next.
    QStringList pis = porPis.keys();
    pis.sort();
    for (const QString& n : pis)
        if (porPis[n].size() > 1)
            problemas << QStringLiteral("PIS/PASEP %1 em mais de um credor: %2.")
                             .arg(n, porPis[n].join(QStringLiteral(", ")));
}

// Record 00: who delivers the file (the unit's responsible party) and the choices of the run.
MapaValores valores00(const db::Query& u, const OpcoesSefip& o)
{
    auto campo = [&u](const char* c) { return u.field(QString::fromLatin1(c)).asString(); };
    // The year comes first and the month is padded to two digits: March 2024 gives "202403".
    const QString aaaamm =
        QStringLiteral("%1%2").arg(o.competencia.ano()).arg(o.competencia.mes(), 2, 10, QLatin1Char('0'));
    // CNPJRESP is the responsible party's number and CNPJ, at the end, the unit's. The two dates
    // go in empty when their indicator does not call for them, so a date left over in the options
    // does not reach the file.
    return {
        {QStringLiteral("CNPJRESP"), campo("CNPJRESP")},
        {QStringLiteral("RAZSOCIALRESP"), nomeSefip(campo("RAZSOCIALRESP"))},
        {QStringLiteral("NOMERESP"), nomeSefip(campo("NOMERESP"))},
        {QStringLiteral("ENDERECORESP"), nomeSefip(campo("RUARESP") + u' ' + campo("NUMERORESP"))},
        {QStringLiteral("BAIRRORESP"), nomeSefip(campo("BAIRRORESP"))},
        {QStringLiteral("CEPRESP"), SomenteDigitos(campo("CEPRESP"))},
        {QStringLiteral("CIDADERESP"), nomeSefip(campo("CIDADERESP"))},
        {QStringLiteral("UFRESP"), nomeSefip(campo("UFRESP"))},
        {QStringLiteral("TELEFONE"), telefone(campo("DDD"), campo("TELCONTATO"))},
        {QStringLiteral("EMAIL"), textoSefip(campo("EMAIL").trimmed())},
        {QStringLiteral("COMPETENCIA"), aaaamm},
        {QStringLiteral("CODRECOLHIMENTO"), o.codigoRecolhimento},
        {QStringLiteral("INDFGTS"), QString(o.indicadorFgts)},
        {QStringLiteral("DATAFGTS"), o.indicadorFgts == u'1' ? ValorFixo{} : ValorFixo{o.dataFgts}},
        {QStringLiteral("INDINSS"), QString(o.indicadorInss)},
        {QStringLiteral("DATAINSS"), o.indicadorInss == u'2' ? ValorFixo{o.dataInss} : ValorFixo{}},
        {QStringLiteral("CNPJ"), campo("CNPJ")},
    };
}

// Record 10: the unit as the company of the workers.
MapaValores valores10(const db::Query& u, const OpcoesSefip& o, const QString& fpas)
{
    auto campo = [&u](const char* c) { return u.field(QString::fromLatin1(c)).asString(); };
    // These are the columns without the RESP suffix, so the address is the unit's own; the
    // telephone comes from the same two columns as in record 00. FPAS is the code conferirUnidade
    // looked up, not the column of that name.
    return {
        {QStringLiteral("CNPJ"), campo("CNPJ")},
        {QStringLiteral("RAZSOC"), nomeSefip(campo("RAZSOC"))},
        {QStringLiteral("ENDERECO"), nomeSefip(campo("RUA") + u' ' + campo("NUMERO"))},
        {QStringLiteral("BAIRRO"), nomeSefip(campo("BAIRRO"))},
        {QStringLiteral("CEP"), SomenteDigitos(campo("CEP"))},
        {QStringLiteral("CIDADE"), nomeSefip(campo("CIDADE"))},
        {QStringLiteral("UF"), nomeSefip(campo("UF"))},
        {QStringLiteral("TELEFONE"), telefone(campo("DDD"), campo("TELCONTATO"))},
        {QStringLiteral("CODATIVIDADE"), SomenteDigitos(campo("CODATIVIDADE"))},
        // The rate in tenths of a percent: 2,00 is "20".
        {QStringLiteral("RAT"), std::int64_t(u.field(QStringLiteral("ALICSAT")).asCurrency().cents() / 10)},
        {QStringLiteral("OPSIMPLES"), textoSefip(campo("OPSIMPLES"))},
        {QStringLiteral("FPAS"), fpas},
        {QStringLiteral("CODGPS"), o.codigoGps},
    };
}

} // namespace

// A heading and then one problem per line, parted by a carriage return alone. With no problems the
// text is empty, and the success message is left to the caller.
QString ResultadoSefip::mensagem() const
{
    return problemas.isEmpty() ? QString() : kMsgSefipNaoGerado + u'\r' + problemas.join(u'\r');
}

Currency PrestadorSefip::valor() const
{
    // With 100,00 paid and 130,00 reversed the answer is zero, not -30,00. gerar uses it twice, to
    // choose who enters the file and to fill VALOR.
    const Currency v = SOMA - ESTORNO;
    return v > Currency() ? v : Currency();
}

// Only a reference is kept, so the database object must outlive the generator.
GeradorSefip::GeradorSefip(db::Database& banco) : banco_(banco)
{}

QStringList GeradorSefip::codigosRecolhimento() const
{
    db::Query q(banco_);
    q.setSql(kSqlCodigosRecolhimento);
    q.open();
    QStringList r;
    // The code leads each item because OpcoesSefip takes its first three characters as the code.
    for (; !q.eof(); q.next())
        r << q.field(0).asString() + QStringLiteral(" - ") + q.field(1).asString();
    return r;
}

std::vector<PrestadorSefip> GeradorSefip::prestadores(const Competencia& competencia, const QString& undGestora,
                                                      bool comPis, OrdemPrestadores ordem) const
{
    // One query serves payments (1) and reversals (2). The other filters are the same in both
    // calls, so the two sums cover the same kinds of commitment and the same accounts and can be
    // subtracted.
    auto ler = [&](int tpl) {
        db::Query q(banco_);
        q.setSql(kSqlPrestadores);
        q.bind(QStringLiteral("tpl"), tpl)
            .bind(QStringLiteral("mmaa"), competencia.mmaaaa())
            .bind(QStringLiteral("todos"), comPis ? 0 : 1)
            .bind(QStringLiteral("ug"), undGestora);
        q.open();
        return q.takeRows();
    };
    // The row positions used below follow the select list of kSqlPrestadores, and the values
    // follow the field order of PrestadorSefip, so a change to one must be made in all three.
    // PISPASEP is trimmed because pisValido counts its characters.
    std::vector<PrestadorSefip> r;
    for (const auto& l : ler(1))
        r.push_back({l[0].asString(),
                     l[1].asString().trimmed(),
                     l[2].asString(),
                     l[3].asString(),
                     l[4].asString(),
                     l[5].asCurrency(),
                     {}});
    // A reversal counts against the creditor's payments of the same month.
    std::map<QString, Currency> estornos;
    // The query groups by more than CPFCNPJ, so the sums are added up in case one document comes
    // in several rows.
    for (const auto& l : ler(2))
        estornos[l[0].asString()] += l[5].asCurrency();
    // A creditor with reversals but no payments is not in r and does not show up at all; its
    // declared value would be zero anyway.
    for (PrestadorSefip& p : r) {
        const auto e = estornos.find(p.CPFCNPJ);
        if (e != estornos.end())
            p.ESTORNO = e->second;
    }
    // CPFCNPJ settles ties, so creditors with the same name or PIS/PASEP do not depend on the
    // order in which the query returned them.
    std::stable_sort(r.begin(), r.end(), [ordem](const PrestadorSefip& a, const PrestadorSefip& b) {
        return ordem == OrdemPrestadores::Nome ? std::tie(a.NOME, a.CPFCNPJ) < std::tie(b.NOME, b.CPFCNPJ)
                                               : std::tie(a.PISPASEP, a.CPFCNPJ) < std::tie(b.PISPASEP, b.CPFCNPJ);
    });
    return r;
}

ResultadoSefip GeradorSefip::gerar(const OpcoesSefip& o) const
{
    ResultadoSefip r;
    db::Query u(banco_);
    u.setSql(kSqlUnidade);
    u.bind(QStringLiteral("ug"), o.undGestora);
    u.open();
    // Without the unit's row the other checks have nothing to read, so this refusal is answered
    // alone.
    if (u.eof()) {
        r.problemas << msgUnidadeGestoraNaoCadastrada(banco_, o.undGestora, o.unidade);
        return r;
    }
    // Filled by the check and read by valores10 only after the problem list proved empty, when it
    // is known to have three characters.
    QString fpas;
    conferirUnidade(banco_, u, o, r.problemas, fpas);

    std::vector<PrestadorSefip> trabalhadores;
    // Creditors whose payments were wholly reversed drop out before the checks, so a bad PIS or
    // name of theirs does not hold up the file. The base carries up to four places, so the test is
    // on rounded cents: 0,004 gives 0 and is left out, 0,005 gives 1 and stays.
    for (PrestadorSefip& p : prestadores(o.competencia, o.undGestora, true, OrdemPrestadores::PisPasep))
        if (p.valor().cents(Rounding::HalfAwayFromZero) > 0)
            trabalhadores.push_back(std::move(p));
    conferirPrestadores(trabalhadores, r.problemas);
    if (!r.problemas.isEmpty())
        return r;
    // A month without service payments still gets its file: records 00, 10
    // and 90 declare the unit without movement.

    const QString cnpj = u.field(QStringLiteral("CNPJ")).asString();
    // A filled path is what makes gerado() answer true, so it is set only after the last check has
    // passed.
    r.arquivo = QDir(o.pasta).filePath(kNomeArquivoSefip);
    ArquivoRegistros arquivo(r.arquivo, Codificacao::Utf8);
    arquivo.escrever(kSefipRegistro00, valores00(u, o));
    arquivo.escrever(kSefipRegistro10, valores10(u, o, fpas));
    for (const PrestadorSefip& p : trabalhadores) {
        // The unit's CNPJ is repeated on each worker record. PISPASEP needs no cleaning here
        // because conferirPrestadores let through only 11 plain digits.
        arquivo.escrever(kSefipRegistro30, MapaValores{{QStringLiteral("CNPJ"), cnpj},
                                                       {QStringLiteral("PISPASEP"), p.PISPASEP},
                                                       {QStringLiteral("CATEGORIA"), p.CATEGORIA.trimmed()},
                                                       {QStringLiteral("NOME"), nomeSefip(p.NOME)},
                                                       {QStringLiteral("CBO"), SomenteDigitos(p.CBO)},
                                                       {QStringLiteral("VALOR"), p.valor()}});
        ++r.trabalhadores;
    }
    // The closing record takes no value from the run, hence the empty map.
    arquivo.escrever(kSefipRegistro90, MapaValores{});
    arquivo.concluir();
    return r;
}

} // namespace tavrin
