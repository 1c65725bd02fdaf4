#include "accounting/lancamentos/TabelaElementos.h"

#include "accounting/lancamentos/FalhaLancamento.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "core/Funcoes.h"
#include "core/RegistroDoElemento.h"

#include <initializer_list>
#include <map>
#include <optional>

namespace tavrin {

namespace {

// The VPD account of each sub-element the year ships (TBSUBELEMENTO, the
// federal numbering) of the elements whose account depends on it, by the
// name of the sub-element in the year's chart; a sub-element the chart has no
// account of its own for is not here, and books the element's "outros"
// account (kContasOutrosDoElemento). Works contracted as a service (36/030,
// 39/044) are booked to the work, not here.
struct ContaSubelemento {
    const char* elemento;
    int subelemento;
    const char* conta;
};
constexpr ContaSubelemento kContasSubelemento[] = {
    // 06: monthly benefit to the disabled and the elderly
    {"06", 1, "323210100"}, // benefício ao deficiente
    {"06", 2, "323110100"}, // benefício ao idoso
    // 30: consumables, the stock's VPD
    {"30", 1, "331110100"},  // combustíveis e lubrificantes automotivos
    {"30", 7, "331110600"},  // gêneros de alimentação
    {"30", 9, "331110800"},  // material farmacológico
    {"30", 10, "331110900"}, // material odontológico
    {"30", 11, "331111000"}, // material químico
    {"30", 14, "331111400"}, // material educativo e esportivo
    {"30", 16, "331111600"}, // material de expediente
    {"30", 17, "331111700"}, // material de processamento de dados
    {"30", 20, "331112000"}, // material de cama, mesa e banho
    {"30", 21, "331112200"}, // material de limpeza e produtos de higienização
    {"30", 23, "331112300"}, // uniformes, tecidos e aviamentos
    {"30", 28, "331112800"}, // material de proteção e segurança
    {"30", 35, "331113500"}, // material laboratorial
    {"30", 36, "331113600"}, // material hospitalar
    {"30", 39, "331113900"}, // material para manutenção de veículos
    // 36: services of natural persons
    {"36", 7, "332211600"},  // estagiários
    {"36", 23, "332212200"}, // fornecimento de alimentação
    {"36", 30, "332210500"}, // serviços médicos e odontológicos
    {"36", 32, "332212500"}, // serviços de assistência social
    {"36", 34, "332210200"}, // perícias médicas por benefícios
    {"36", 35, "332212600"}, // apoio administrativo, técnico e operacional
    {"36", 45, "332213100"}, // jetons e gratificações a conselheiros
    // 39: services of legal persons
    {"39", 17, "332310600"}, // manutenção e conservação de máquinas e equipamentos
    {"39", 25, "332315200"}, // taxa de administração
    {"39", 32, "332311200"}, // transporte escolar: serviços de transporte
    {"39", 43, "332310800"}, // energia elétrica
    {"39", 44, "332310800"}, // água e esgoto
    {"39", 47, "332310400"}, // comunicação em geral
    {"39", 50, "332313100"}, // médico-hospitalares, odontológicos e laboratoriais
    {"39", 51, "332313100"}, // médico-hospitalares em unidades hospitalares
    {"39", 52, "332313100"}, // médico-hospitalares em unidades ambulatoriais
    {"39", 53, "332313500"}, // assistência social
    {"39", 54, "332314100"}, // creches e assistência pré-escolar
    {"39", 55, "332313100"}, // serviços laboratoriais
    {"39", 56, "332313100"}, // outros serviços de assistência à saúde
    {"39", 64, "332310200"}, // perícia médica e odontológica para benefícios
    {"39", 65, "332313400"}, // apoio ao ensino
    {"39", 70, "332312000"}, // confecção de uniformes, bandeiras e flâmulas
    {"39", 90, "332310500"}, // publicidade
};
// The "outros" account of the year's chart for a sub-element the table does not name.
const std::map<QString, const char*> kContasOutrosDoElemento{
    {QStringLiteral("06"), "323910000"}, // outros benefícios de prestação continuada
    {QStringLiteral("30"), "331119900"}, // outros materiais de consumo
    {QStringLiteral("36"), "332219900"}, // outros serviços prestados por pessoa física
    {QStringLiteral("39"), "332319900"}, // outros serviços de terceiros - PJ
};

const ContaSubelemento* contaNomeada(const QString& elemento, int subelemento)
{
    for (const ContaSubelemento& c : kContasSubelemento)
        if (elemento == QLatin1String(c.elemento) && c.subelemento == subelemento)
            return &c;
    return nullptr;
}

bool umDe(const QString& v, std::initializer_list<const char*> valores)
{
    for (const char* x : valores)
        if (v == QLatin1String(x))
            return true;
    return false;
}

// The sub-element read as a whole number (leading zeros allowed).
int subelementoNumero(const EmpenhoFonte& e)
{
    bool ok = false;
    const int n = e.SUBELEMENTO.trimmed().toInt(&ok);
    if (!ok)
        throw FalhaLancamento(QStringLiteral("SUBELEMENTO \"") + e.SUBELEMENTO + QStringLiteral("\" do empenho ") +
                              CompletarZeros(e.NEMP, 7) + QStringLiteral(" não é um número"));
    return n;
}

// Personnel, benefits, charges and their like: the liability of the element
// when it is not the suppliers' one. Element 13 (employer contributions) is
// owed to the social-security body whatever the modality: the intra-budget
// one (91) to the entity's own.
std::optional<QString> passivoPessoal(const QString& e, const QString& m, const QString& s)
{
    if (!umDe(e, {"01", "03", "04", "05", "06", "11", "13", "16", "34", "94", "95", "96"}))
        return std::nullopt;
    const char* conta = "211110101";
    if (e == u"01" || e == u"05")
        conta = "211210100";
    if (e == u"03" || e == u"06")
        conta = "211310100";
    if (e == u"13")
        conta = m == u"91" ? "211420100" : "211430101";
    if ((e == u"04" && s == u"13") || (e == u"11" && s == u"43"))
        conta = "211110102";
    if ((e == u"04" && s == u"14") || (e == u"11" && umDe(s, {"42", "44", "45"})))
        conta = "211110103";
    if (e == u"11" && s == u"47")
        conta = "211110104";
    return QString::fromLatin1(conta);
}

// Court judgments (element 91).
QString passivoSentenca(const QString& grupo, const RegistroPatrimonial* divida)
{
    if (grupo != u"31")
        return QStringLiteral("213110900");
    return QString::fromLatin1(divida && (divida->TIPO == 7 || divida->TIPO == 8) ? "211110700" : "211110600");
}

// What a commitment of a work or an asset whose row is not registered
// acquires is booked, until the row is registered again, to the works in
// progress or the assets to be classified; the rebuild names the commitment.
// A work registered without its PCASP account goes to the works in progress
// too, named alike, until its account is filled in.
const QString kObraNaoCadastrada = QStringLiteral("123210601");
const QString kBemMovelNaoCadastrado = QStringLiteral("123119908");
const QString kBemImovelNaoCadastrado = QStringLiteral("123219905");

bool obraComoServico(const QString& el, const QString& sub)
{
    return (el == u"36" && sub == u"030") || (el == u"39" && sub == u"044");
}

// Elements no rule of the table books, by element: the VPD of their nature,
// or the asset an inversion acquires.
const std::map<QString, const char*> kContasSemRegra{
    {QStringLiteral("07"), "312519900"}, // closed private pension entities
    {QStringLiteral("09"), "329111201"}, // family allowance
    {QStringLiteral("10"), "329210000"}, // unemployment insurance and wage bonus
    {QStringLiteral("12"), "311310199"}, // military pay, fixed
    {QStringLiteral("15"), "332110200"}, // daily allowances of the military
    {QStringLiteral("17"), "311310299"}, // military pay, variable
    {QStringLiteral("53"), "321210000"}, // RGPS retirements, rural
    {QStringLiteral("54"), "321210000"}, // RGPS retirements, urban
    {QStringLiteral("55"), "322210000"}, // RGPS pensions, rural
    {QStringLiteral("56"), "322210000"}, // RGPS pensions, urban
    {QStringLiteral("57"), "329210000"}, // other RGPS benefits, rural
    {QStringLiteral("58"), "329210000"}, // other RGPS benefits, urban
    {QStringLiteral("62"), "115119900"}, // goods for resale
    {QStringLiteral("63"), "121310199"}, // credit securities
    {QStringLiteral("64"), "122110299"}, // equity securities
    {QStringLiteral("65"), "122110299"}, // capital of companies
    {QStringLiteral("67"), "113519900"}, // compulsory deposits
};
// Any other element, by the group of its nature (amortisations, group 6,
// settle their debt and have no account of their own here).
const std::map<QChar, const char*> kContasSemRegraPorGrupo{
    {u'1', "319910100"}, // other personnel VPD
    {u'2', "341119900"}, // interest and charges of other contractual debts
    {u'3', "399910000"}, // VPD of other events
    {u'4', "123119908"}, // movable assets to be classified
    {u'5', "121319800"}, // other long-term investments
};

ParElemento par(const QString& debito, const QString& credito, bool referenciaAno = true)
{
    ParElemento p;
    p.debito = debito;
    p.credito = credito;
    p.referenciaAno = referenciaAno;
    return p;
}

// The account a works, asset or debt register books; a register found
// without one cannot be posted.
const QString& contaRegistro(const RegistroPatrimonial& r, const char* registro, const QString& chave)
{
    if (r.CONTABIL_PCASP.trimmed().isEmpty())
        throw FalhaLancamento(QString::fromUtf8(registro) + u' ' + chave + QStringLiteral(" sem conta contábil PCASP"));
    return r.CONTABIL_PCASP;
}

// A pair whose debit is a register's account (works, asset, debt): FP 2.
ParElemento parPatrimonial(const QString& conta, const QString& credito, bool dividaConsolidada)
{
    ParElemento p = par(conta, credito);
    p.fpDebito = QStringLiteral("2");
    if (dividaConsolidada)
        p.dcDebito = QStringLiteral("0");
    return p;
}

} // namespace

QString registroNaoCadastrado(const EmpenhoFonte& e, const FontesLancamentos& f)
{
    switch (registroDoElemento(e.NDESP, e.SUBELEMENTO, e.SUBELEMENTO_STN)) {
    case RegistroElemento::Obra: {
        const RegistroPatrimonial* obra = f.obra(e.NUMEROOBRA);
        if (!obra)
            return e.NUMEROOBRA.isEmpty() ? QStringLiteral("nenhuma obra informada")
                                          : QStringLiteral("obra ") + e.NUMEROOBRA + QStringLiteral(" não cadastrada");
        if (obra->CONTABIL_PCASP.trimmed().isEmpty())
            return QStringLiteral("obra ") + e.NUMEROOBRA + QStringLiteral(" sem conta contábil PCASP");
        return {};
    }
    case RegistroElemento::Bem:
        if (!(e.NUMEROBENS && f.bem(*e.NUMEROBENS)))
            return e.NUMEROBENS
                       ? QStringLiteral("bem ") + QString::number(*e.NUMEROBENS) + QStringLiteral(" não cadastrado")
                       : QStringLiteral("nenhum bem informado");
        return {};
    default:
        return {};
    }
}

bool amortizacaoSemDivida(const EmpenhoFonte& e, const FontesLancamentos& f)
{
    return amortizacaoSemConta(e.NDESP) && !(e.DIVIDACONSOLIDADA && f.divida(*e.DIVIDACONSOLIDADA));
}

QString empenhosSemDivida(const QStringList& empenhos)
{
    return (empenhos.size() == 1 ? QStringLiteral("empenho ") : QStringLiteral("empenhos ")) +
           empenhos.join(QStringLiteral(", ")) + QStringLiteral(" de amortização sem dívida consolidada cadastrada");
}

bool liquidacaoAbateDivida(const QString& ndesp, int ano)
{
    const QString el = ndesp.mid(4, 2);
    if (ndesp.mid(2, 2) == u"71")
        return false;
    return umDe(el, {"71", "72", "73", "74", "76", "77", "91"}) || (ano > 2020 && umDe(el, {"21", "22"})) ||
           amortizacaoSemConta(ndesp);
}

std::optional<QString> contaNomeadaDoSubelemento(const QString& elemento, int subelemento)
{
    if (const ContaSubelemento* c = contaNomeada(elemento, subelemento))
        return QString::fromLatin1(c->conta);
    return std::nullopt;
}

QString contaVPDSubelemento(const QString& elemento, int subelemento)
{
    if (std::optional<QString> c = contaNomeadaDoSubelemento(elemento, subelemento))
        return *c;
    const auto outros = kContasOutrosDoElemento.find(elemento);
    return outros == kContasOutrosDoElemento.end() ? QString() : QString::fromLatin1(outros->second);
}

std::optional<QString> contaVPDPessoal(const QString& elemento, const QString& subelemento, bool previdencia)
{
    const QString& el = elemento;
    if (umDe(el, {"04", "11", "16", "34", "96"}))
        return QString::fromLatin1(el == u"11" && subelemento == u"096" ? "311110101" : "311210101");
    if (!umDe(el, {"01", "03", "05"}))
        return std::nullopt;
    const char* conta = el == u"01"   ? (previdencia ? "321119900" : "322210000")
                        : el == u"03" ? (previdencia ? "322110100" : "322210000")
                                      : (previdencia ? "329111201" : "329210000");
    return QString::fromLatin1(conta);
}

QString contaPassivoPorElemento(const QString& ndesp, const QString& subelementoStn, const RegistroPatrimonial* divida)
{
    const QString e = ndesp.mid(4, 2);
    if (const std::optional<QString> pessoal = passivoPessoal(e, ndesp.mid(2, 2), subelementoStn))
        return *pessoal;
    if (e != u"91")
        return QStringLiteral("213110199");
    return passivoSentenca(ndesp.left(2), divida);
}

std::vector<ParElemento> paresDoElemento(const EmpenhoFonte& e, const ContextoElemento& c)
{
    const QString el = e.NDESP.mid(4, 2);
    const QString modalidade = e.NDESP.mid(2, 2);
    const QString categoriaGrupo = e.NDESP.left(2);
    const QString& sub = e.SUBELEMENTO;
    const int tpCredor = e.TPCREDOR.value_or(0);
    const bool ate2020 = c.ano <= 2020;
    const FontesLancamentos& f = c.fontes;
    const RegistroPatrimonial* obra = f.obra(e.NUMEROOBRA);
    const RegistroPatrimonial* bem = e.NUMEROBENS ? f.bem(*e.NUMEROBENS) : nullptr;
    const RegistroPatrimonial* divida = f.divida(e.DIVIDACONSOLIDADA.value_or(0));
    const QString contaAporte = f.contaDaEdicao(c.ano, 2019, "355010000", "355110000");
    // The one liability every pair of the commitment credits, the one its payment debits.
    const QString passivo = contaPassivoPorElemento(e.NDESP, e.SUBELEMENTO_STN, e.DIVIDACONSOLIDADA ? divida : nullptr);
    // A work contracted as a service is booked to the work, not to the service's VPD.
    const bool obraServico = obraComoServico(el, sub);
    const QString nemp = CompletarZeros(e.NEMP, 7);

    auto fixo = [&](const char* debito) { return par(QString::fromLatin1(debito), passivo); };
    auto contaObra = [&]() -> const QString& {
        return obra && !obra->CONTABIL_PCASP.trimmed().isEmpty() ? obra->CONTABIL_PCASP : kObraNaoCadastrada;
    };
    auto contaBem = [&]() -> const QString& {
        return contaRegistro(*bem, "bem", QString::number(e.NUMEROBENS.value_or(0)));
    };
    auto contaDivida = [&]() -> const QString& {
        return contaRegistro(*divida, "dívida consolidada", QString::number(e.DIVIDACONSOLIDADA.value_or(0)));
    };

    std::vector<ParElemento> r;
    // 1 and 2: personnel; retirement and pensions
    if (const std::optional<QString> pessoal = contaVPDPessoal(el, sub, f.possuiUnidadePrevidenciaria))
        r.push_back(par(*pessoal, passivo, false));
    // 3: the monthly benefit, by its sub-element (one that is no number is the element's other benefits)
    if (el == u"06") {
        bool numero = false;
        const int n = sub.trimmed().toInt(&numero);
        r.push_back(par(contaVPDSubelemento(el, numero ? n : 0), passivo));
    }
    if (el == u"08")
        r.push_back(fixo("329111201"));
    if (el == u"13")
        r.push_back(par(QString::fromLatin1(modalidade == u"91" ? "312120100" : "312230100"), passivo, false));
    if (el == u"14")
        r.push_back(fixo("332110100"));
    if (el == u"18")
        r.push_back(fixo("394119900"));
    if (umDe(el, {"19", "20", "42", "46", "49"}))
        r.push_back(fixo("352350200"));
    // 9 and 10: transport and meal allowances
    if (umDe(el, {"21", "22"})) {
        if (ate2020)
            r.push_back(
                par(f.contaDaEdicao(c.ano, 2019, tpCredor == 1 ? "342319901" : "342319902", "342319900"), passivo));
        else if (divida)
            r.push_back(parPatrimonial(contaDivida(), passivo, true));
    }
    if (umDe(el, {"23", "24"}))
        r.push_back(fixo("341310000"));
    if (el == u"27")
        r.push_back(par(f.contaDaEdicao(c.ano, 2019, "399910200", "399910000"), passivo));
    // 13: consumables go to stock, then to the liability
    if (el == u"30") {
        ParElemento estoque = par(contaVPDSubelemento(el, subelementoNumero(e)), QStringLiteral("115610100"), false);
        estoque.fpCredito = QStringLiteral("2");
        r.push_back(estoque);
        ParElemento baixa = par(QStringLiteral("115610100"), passivo);
        baixa.fpDebito = QStringLiteral("2");
        r.push_back(baixa);
    }
    if (el == u"31")
        r.push_back(fixo("391110000"));
    if (el == u"32")
        r.push_back(fixo("331219900"));
    if (el == u"33")
        r.push_back(fixo("332315600"));
    // 17: services (sub-elements 030 and 044 are works only on the element that contracts them)
    if (umDe(el, {"35", "36", "39"}) && !obraServico) {
        QString debito;
        if (el == u"35") {
            if (tpCredor != 1 && tpCredor != 2)
                throw FalhaLancamento(QStringLiteral("empenho ") + CompletarZeros(e.NEMP, 7) +
                                      QStringLiteral(" do elemento 35 sem conta de despesa para o tipo de credor ") +
                                      QString::number(tpCredor));
            debito = QString::fromLatin1(tpCredor == 1 ? "332210100" : "332310100");
        } else {
            debito = contaVPDSubelemento(el, subelementoNumero(e));
        }
        r.push_back(par(debito, passivo));
    }
    // 18: works contracted as a service
    if (obraServico)
        r.push_back(parPatrimonial(contaObra(), passivo, false));
    // 19: contract control
    if (umDe(el, {"36", "39", "52"})) {
        const bool bens = el == u"52";
        ParElemento controle = par(QString::fromLatin1(bens ? "812310401" : "812310201"),
                                   QString::fromLatin1(bens ? "812310402" : "812310202"), false);
        controle.fpDebito.clear();
        controle.fpCredito.clear();
        r.push_back(controle);
    }
    if (el == u"37")
        r.push_back(fixo("332315400"));
    if (el == u"38")
        r.push_back(fixo("332315500"));
    if (el == u"40")
        r.push_back(fixo("332311100"));
    if (el == u"41" && modalidade != u"71")
        r.push_back(fixo("372919900"));
    if (el == u"43")
        r.push_back(fixo("353110300"));
    if (el == u"45")
        r.push_back(fixo("352350400"));
    if (el == u"47")
        r.push_back(fixo(tpCredor == 1 ? "372110400" : "372110500"));
    if (el == u"48")
        r.push_back(fixo("394910000"));
    if (el == u"51")
        r.push_back(parPatrimonial(contaObra(), passivo, false));
    if (el == u"52")
        r.push_back(parPatrimonial(bem ? contaBem() : kBemMovelNaoCadastrado, passivo, false));
    if (el == u"59")
        r.push_back(fixo("322910000"));
    if (el == u"61")
        r.push_back(parPatrimonial(bem ? contaBem() : kBemImovelNaoCadastrado, passivo, false));
    if (el == u"66")
        r.push_back(fixo("121140301"));
    if (el == u"70" && modalidade != u"71")
        r.push_back(par(contaAporte, passivo));
    if (umDe(el, {"71", "72", "73", "74", "76", "77"}) && divida)
        r.push_back(parPatrimonial(contaDivida(), passivo, true));
    // 36: court judgments
    if (el == u"91") {
        const bool pessoal = categoriaGrupo == u"31";
        ParElemento sentenca;
        if (e.DIVIDACONSOLIDADA && divida) {
            sentenca = parPatrimonial(contaDivida(), passivo, true);
        } else {
            sentenca = pessoal ? par(QStringLiteral("311210300"), passivo)
                               : par(f.contaDaEdicao(c.ano, 2019, "399919900", "399910000"), passivo);
            sentenca.fpDebito = QStringLiteral("2");
        }
        r.push_back(sentenca);
    }
    if (el == u"92")
        r.push_back(fixo("237210300"));
    if (el == u"93")
        r.push_back(fixo("399610000"));
    if (umDe(el, {"94", "95"}))
        r.push_back(fixo("311110211"));
    if (el == u"97")
        r.push_back(fixo("351320101"));

    // 34: transfers to public consortia, whatever the element. The transfer
    // is the expense: the element's own pairs would recognise the liability
    // a second time, so only its contract controls stay.
    if (modalidade == u"71") {
        std::erase_if(r, [](const ParElemento& p) { return !p.debito.startsWith(u'8'); });
        ParElemento participacao = par(QStringLiteral("122110107"), passivo);
        participacao.fpDebito = QStringLiteral("2");
        r.push_back(participacao);
        ParElemento aporte = par(contaAporte, QStringLiteral("122110107"), false);
        aporte.fpCredito = QStringLiteral("2");
        r.push_back(aporte);
        return r;
    }

    // No rule booked the expense: the VPD (or asset) of the nature, so the
    // liability the payment settles is always the one recognised here.
    for (const ParElemento& p : r)
        if (p.credito == passivo)
            return r;
    if (amortizacaoSemConta(e.NDESP)) {
        // An amortisation settles its debt, which must be registered.
        if (amortizacaoSemDivida(e, f))
            throw FalhaLancamento(empenhosSemDivida({nemp + QStringLiteral(" (elemento ") + el + u')'}));
        r.push_back(parPatrimonial(contaDivida(), passivo, true));
        return r;
    }
    const auto doElemento = kContasSemRegra.find(el);
    const char* conta = nullptr;
    if (doElemento != kContasSemRegra.end()) {
        conta = doElemento->second;
    } else {
        const auto doGrupo = kContasSemRegraPorGrupo.find(categoriaGrupo.right(1).at(0));
        conta = doGrupo == kContasSemRegraPorGrupo.end() ? "399910000" : doGrupo->second;
    }
    ParElemento p = fixo(conta);
    // An asset acquired (groups 4 and 5, or an asset account of the table) is permanent.
    if (conta[0] == '1')
        p.fpDebito = QStringLiteral("2");
    r.push_back(p);
    return r;
}

} // namespace tavrin
