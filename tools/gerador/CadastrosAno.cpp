#include "CadastrosAno.h"

#include "CodigosReceitaAno.h"
#include "ContasAno.h"
#include "Insercao.h"
#include "PatrimonioAno.h"

#include "core/CpfCnpj.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/DotacaoEmpenho.h"
#include "planning/SaldoDotacao.h"

#include <QSet>
#include <map>
#include <set>
#include <stdexcept>

namespace tavrin::gerador {

namespace {

// --- Fixed tables of a Brazilian city --------------------------------------

struct OrgaoFixo {
    const char* codigo;
    const char* descr;
    int grupo;
    const char* ug;
    const char* poder;
    bool autarquia;
    bool pequeno;
    bool incorporado = false;
};
// One órgão of each work group is a "Grupo Distinto" (AUTARQUIA 'S'), as a
// city marks them so that the login and "Mudar Grupo de Trabalho" offer
// every group, the chamber's among them. The pension institute is an
// autarquia previdenciária (PODER "8"): the journal then books the
// retirements and pensions it pays (elements 01 and 03) as the pension
// body's own benefits.
const OrgaoFixo kOrgaos[] = {
    {"01001", "CAMARA MUNICIPAL", 1, "101001", "1", true, true},
    {"02001", "SECRETARIA DE ADMINISTRACAO E GABINETE", 2, "201001", "2", true, true},
    {"02002", "SECRETARIA MUNICIPAL DE EDUCACAO", 2, "201001", "2", false, true},
    {"02003", "SECRETARIA MUNICIPAL DE OBRAS E URBANISMO", 2, "201001", "2", false, false},
    {"02004", "SECRETARIA MUNICIPAL DE ASSISTENCIA SOCIAL", 2, "201001", "2", false, false},
    {"02005", "SECRETARIA MUNICIPAL DE AGRICULTURA", 2, "201001", "2", false, false},
    {"02006", "SECRETARIA MUNICIPAL DE CULTURA E TURISMO", 2, "201001", "2", false, false},
    {"02007", "SECRETARIA MUNICIPAL DE ESPORTE E LAZER", 2, "201001", "2", false, false},
    {"02008", "SECRETARIA MUNICIPAL DE MEIO AMBIENTE", 2, "201001", "2", false, false},
    {"02009", "SECRETARIA MUNICIPAL DE TRANSPORTES", 2, "201001", "2", false, false},
    {"02010", "SECRETARIA MUNICIPAL DE FINANCAS", 2, "201001", "2", false, false},
    {"03001", "FUNDO MUNICIPAL DE SAUDE", 3, "301001", "2", true, true},
    {"04001", "INSTITUTO DE PREVIDENCIA DOS SERVIDORES", 4, "401001", "8", true, true},
    {"05001", "FUNDACAO MUNICIPAL DE CULTURA", 5, "501001", "2", true, true, true},
};

// Each unit with its "Poder/Orgão" of the managing-unit form (the power the
// MSC reports it under): the chamber, the city hall with its health fund and
// the foundation whose books it keeps, the pension fund.
// Each unit's address (street and number, in the city's centre), which the
// SEFIP file carries for the unit and for its responsible party.
struct UgFixa {
    const char* ug;
    const char* nome;
    const char* poder;
    const char* rua;
    const char* numero;
};
const UgFixa kUgs[] = {
    {"101001", "CAMARA MUNICIPAL DE SAO BENTO DO ORIENTE", "20231", "RUA JOAO PESSOA", "120"},
    {"201001", "PREFEITURA MUNICIPAL DE SAO BENTO DO ORIENTE", "10131", "PRACA DA INDEPENDENCIA", "1"},
    {"301001", "FUNDO MUNICIPAL DE SAUDE DE SAO BENTO", "10131", "RUA PADRE IBIAPINA", "45"},
    {"401001", "INSTITUTO DE PREVIDENCIA DE SAO BENTO", "10132", "AVENIDA GETULIO VARGAS", "310"},
    {"501001", "FUNDACAO MUNICIPAL DE CULTURA DE SAO BENTO", "10131", "RUA DO ROSARIO", "78"},
};
const QString kCepMunicipio = QStringLiteral("58865000");
// The municipality's IBGE code (a code of the state's range), line 1 of the MSC.
const QString kCodigoMunicipio = QStringLiteral("2513703");

// An action of an órgão: função, subfunção, programa, ação, its fontes and
// the natures it commits.
struct AcaoFixa {
    const char* orgao;
    const char* funcao;
    const char* subfuncao;
    const char* programa;
    const char* acao;
    const char* descr;
    const char* fontes;
    const char* naturezas;
};
// Natures by letter, in kNaturezas order; a fonte written "fonte:LETTERS"
// takes those natures instead of the action's. The bound resources of
// education (111, the FUNDEB's 112 and 113, the VAAT complement's 118 and
// 119 from 2021) and of health (211) are spent by the year's own plans for
// them (ExecucaoAno::planejarVinculadas).
const AcaoFixa kAcoes[] = {
    {"01001", "01", "031", "0001", "2001", "MANUTENCAO DAS ATIVIDADES LEGISLATIVAS", "001", "ABCDEFH"},
    {"02001", "04", "122", "0002", "2002", "MANUTENCAO DA ADMINISTRACAO GERAL", "001", "ABCDEFGH"},
    {"02001", "28", "843", "0000", "0001", "SERVICO DA DIVIDA INTERNA", "001", "MN"},
    {"02002", "12", "361", "0003", "2003", "MANUTENCAO DO ENSINO FUNDAMENTAL", "112:ABCD 113:C 111:ABCD", "ABCDE"},
    {"02002", "12", "365", "0003", "2004", "MANUTENCAO DA EDUCACAO INFANTIL", "113:C 001 111:C 118:AB 119:CJ", "ABCDE"},
    {"02002", "12", "361", "0003", "1001", "CONSTRUCAO E REFORMA DE ESCOLAS", "190 001", "IJ"},
    {"02003", "15", "451", "0004", "1002", "PAVIMENTACAO DE VIAS URBANAS", "001", "IJ"},
    {"02003", "15", "452", "0004", "2005", "MANUTENCAO DA LIMPEZA URBANA", "001", "ABCDE"},
    {"02004", "08", "244", "0005", "2006", "PROTECAO SOCIAL BASICA", "001", "ABCDKL"},
    {"02005", "20", "606", "0008", "2007", "APOIO AO PEQUENO PRODUTOR RURAL", "001", "ABCDEJ"},
    {"02006", "13", "392", "0009", "2008", "DIFUSAO CULTURAL E EVENTOS", "001", "ABCDEF"},
    {"02007", "27", "812", "0010", "2009", "PROMOCAO DO ESPORTE AMADOR", "001", "ABCDEF"},
    {"02008", "18", "541", "0011", "2010", "PRESERVACAO AMBIENTAL", "001", "ABCDE"},
    {"02009", "26", "782", "0012", "2011", "MANUTENCAO DE ESTRADAS VICINAIS", "001", "ABCDEJ"},
    {"02010", "04", "123", "0002", "2012", "ADMINISTRACAO TRIBUTARIA E FINANCEIRA", "001", "ABCDEF"},
    {"03001", "10", "301", "0006", "2013", "ATENCAO BASICA A SAUDE", "214 001 211:ABCDJ", "ABCDEFH"},
    {"03001", "10", "302", "0006", "2014", "MEDIA E ALTA COMPLEXIDADE", "214 211:C", "CDEJ"},
    {"03001", "10", "122", "0006", "2018", "ADMINISTRACAO DO FUNDO DE SAUDE", "211", "AB"},
    {"04001", "09", "272", "0007", "2015", "PAGAMENTO DE APOSENTADORIAS E PENSOES", "410", "OP"},
    {"04001", "09", "122", "0007", "2016", "ADMINISTRACAO DO REGIME PROPRIO", "410", "ABCDE"},
    {"05001", "13", "392", "0030", "2017", "MANUTENCAO DA FUNDACAO DE CULTURA", "001", "CDE"},
};

// The further actions of a whole city: per órgão a theme, its função and
// subfunções, its programme and the sources its appropriations use.
struct AreaOrgao {
    const char* orgao;
    const char* funcao;
    const char* subfuncoes;
    const char* programa;
    const char* fontes;
    const char* tema;
};
const AreaOrgao kAreas[] = {
    {"01001", "01", "031 032 122", "0013", "001", "ACAO LEGISLATIVA"},
    {"02001", "04", "121 122 126 128 131", "0014", "001", "GESTAO ADMINISTRATIVA"},
    {"02001", "28", "843 846", "0000", "001", "ENCARGOS ESPECIAIS"},
    {"02002", "12", "361 365 366 367 306", "0015", "001 112 113 190", "EDUCACAO BASICA"},
    {"02003", "15", "451 452 453", "0016", "001", "INFRAESTRUTURA URBANA"},
    {"02003", "17", "511 512", "0017", "001", "SANEAMENTO"},
    {"02003", "16", "482", "0018", "001", "HABITACAO"},
    {"02004", "08", "241 242 243 244", "0019", "001", "ASSISTENCIA SOCIAL"},
    {"02004", "14", "422", "0020", "001", "DIREITOS DA CIDADANIA"},
    {"02005", "20", "601 605 606", "0021", "001", "DESENVOLVIMENTO RURAL"},
    {"02006", "13", "391 392", "0022", "001", "CULTURA"},
    {"02006", "23", "695", "0023", "001", "TURISMO"},
    {"02007", "27", "811 812 813", "0024", "001", "DESPORTO E LAZER"},
    {"02008", "18", "541 542 543", "0025", "001", "GESTAO AMBIENTAL"},
    {"02009", "26", "782 784", "0026", "001", "TRANSPORTE"},
    {"02010", "04", "123 124 129", "0027", "001", "GESTAO FAZENDARIA"},
    {"03001", "10", "301 302 303 304 305", "0028", "214 001", "SAUDE"},
    {"04001", "09", "271 272 274", "0029", "410", "PREVIDENCIA"},
};
constexpr int kAcoesPorOrgao = 16;
// Natures of the further activities, taken six in a row (letters of kNaturezas).
const char kNaturezasAtividade[] = "CDEFGKLH";

struct NaturezaFixa {
    const char* codigo;
    const char* descr;
    Retencoes retencoes;
    std::int64_t medio;
    int peso;
    bool folha;
};
// The letters of kAcoes.naturezas index this table: A is the first row.
const NaturezaFixa kNaturezas[] = {
    {"3190110000", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL", Retencoes::Folha, 0, 0, true},               // A
    {"3190130000", "OBRIGACOES PATRONAIS", Retencoes::Nenhuma, 0, 0, true},                                      // B
    {"3390300000", "MATERIAL DE CONSUMO", Retencoes::Nenhuma, 450000, 30, false},                                // C
    {"3390390000", "OUTROS SERVICOS DE TERCEIROS - PESSOA JURIDICA", Retencoes::ServicoPJ, 900000, 25, false},   // D
    {"3390360000", "OUTROS SERVICOS DE TERCEIROS - PESSOA FISICA", Retencoes::ServicoPF, 250000, 12, false},     // E
    {"3390140000", "DIARIAS - CIVIL", Retencoes::Nenhuma, 60000, 8, false},                                      // F
    {"3390470000", "OBRIGACOES TRIBUTARIAS E CONTRIBUTIVAS", Retencoes::Nenhuma, 300000, 3, false},              // G
    {"3390920000", "DESPESAS DE EXERCICIOS ANTERIORES", Retencoes::Nenhuma, 350000, 2, false},                   // H
    {"4490510000", "OBRAS E INSTALACOES", Retencoes::ServicoPJ, 6000000, 4, false},                              // I
    {"4490520000", "EQUIPAMENTOS E MATERIAL PERMANENTE", Retencoes::Nenhuma, 1200000, 6, false},                 // J
    {"3390320000", "MATERIAL, BEM OU SERVICO PARA DISTRIBUICAO GRATUITA", Retencoes::Nenhuma, 200000, 8, false}, // K
    {"3390480000", "OUTROS AUXILIOS FINANCEIROS A PESSOAS FISICAS", Retencoes::Nenhuma, 40000, 10, false},       // L
    {"3290210000", "JUROS SOBRE A DIVIDA POR CONTRATO", Retencoes::Nenhuma, 1500000, 2, false},                  // M
    {"4690710000", "PRINCIPAL DA DIVIDA CONTRATUAL RESGATADO", Retencoes::Nenhuma, 3000000, 2, false},           // N
    {"3190010000", "APOSENTADORIAS, RESERVA REMUNERADA E REFORMAS", Retencoes::Folha, 0, 0, true},               // O
    {"3190030000", "PENSOES DO RPPS E DO MILITAR", Retencoes::Folha, 0, 0, true},                                // P
};

// The revenue codes the year collects, each with the STN code of the 2018
// to 2021 chart that edition kVersaoReceitaFiscal links it to (edition 1
// links a code to itself). The pension fund's contributions are those the
// RPPS annex reads in their own lines: the servants' under 121801, the
// employer's under 121803.
struct ReceitaFixa {
    const char* codigo;
    const char* stn;
    const char* descr;
    const char* fonte;
    int peso;
};
const ReceitaFixa kReceitas[] = {
    {"1112500100", "1118011101", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA", "001", 8},
    {"1112530100", "1118014101", "IMPOSTO SOBRE TRANSMISSAO INTER VIVOS DE BENS IMOVEIS", "001", 3},
    {"1114511100", "1118023101", "IMPOSTO SOBRE SERVICOS DE QUALQUER NATUREZA", "001", 10},
    {"1113031100", "1113031101", "IMPOSTO DE RENDA RETIDO NA FONTE - TRABALHO", "001", 4},
    {"1121010100", "1121010101", "TAXAS PELO EXERCICIO DO PODER DE POLICIA", "001", 2},
    {"1718012100", "1718012101", "COTA-PARTE DO FUNDO DE PARTICIPACAO DOS MUNICIPIOS", "001", 30},
    {"1728011100", "1728011101", "COTA-PARTE DO ICMS", "001", 20},
    {"1321001100", "1321001101", "REMUNERACAO DE DEPOSITOS BANCARIOS", "001", 1},
    {"1718061100", "1718061101", "TRANSFERENCIAS DA LC 87/1996", "001", 2},
    {"1728021100", "1728021101", "OUTRAS COMPENSACOES FINANCEIRAS", "001", 1},
    {"1751500100", "1758011101", "TRANSFERENCIAS DO FUNDEB - IMPOSTOS", "112", 10},
    {"1751500200", "1718091101", "TRANSFERENCIAS DO FUNDEB - COMPLEMENTACAO", "113", 3},
    {"1718051100", "1718051101", "TRANSFERENCIA DO SALARIO-EDUCACAO", "190", 2},
    {"1713311100", "1713311101", "TRANSFERENCIAS DO SUS - ATENCAO PRIMARIA", "214", 8},
    {"1215011100", "1218011101", "CONTRIBUICAO DO SERVIDOR AO REGIME PROPRIO", "410", 3},
    {"1215011200", "1218031101", "CONTRIBUICAO PATRONAL AO REGIME PROPRIO", "410", 4},
};

struct FonteFixa {
    const char* codigo;
    const char* descr;
};
const FonteFixa kFontes[] = {
    {"001", "Recursos Ordinarios"},
    {"111", "Receitas de Impostos e de Transferencia de Impostos - Educacao"},
    {"211", "Receitas de Impostos e de Transferencia de Impostos - Saude"},
    {"213", "Transferencias Fundo a Fundo de Recursos do SUS provenientes do Governo Estadual"},
    {"112", "Transferencias do FUNDEB - Impostos 70%"},
    {"113", "Transferencias do FUNDEB - Impostos 30%"},
    {"115", "Transferencias do FUNDEB 30% - Complementacao da Uniao - VAAF"},
    {"190", "Outros Recursos Vinculados a Educacao"},
    {"214", "Transferencias Fundo a Fundo de Recursos do SUS"},
    {"410", "Recursos vinculados ao RPPS - Fundo em Capitalizacao"},
};

const char* const kNomes[] = {"JOSE",   "MARIA", "ANTONIO", "FRANCISCA", "JOAO",     "ANA",    "FRANCISCO", "LUCIANA",
                              "CARLOS", "PAULA", "PEDRO",   "SEVERINA",  "RAIMUNDO", "TEREZA", "MANOEL",    "JULIANA"};
const char* const kSobrenomes[] = {"DA SILVA", "DOS SANTOS", "PEREIRA", "ALVES",    "FERREIRA", "LIMA",     "GOMES",
                                   "COSTA",    "RIBEIRO",    "MARTINS", "CARVALHO", "ARAUJO",   "MEDEIROS", "DANTAS"};
const char* const kRamos[] = {
    "COMERCIO DE MATERIAIS", "CONSTRUTORA",  "DISTRIBUIDORA", "SERVICOS MEDICOS", "TRANSPORTES", "PAPELARIA",
    "INFORMATICA",           "COMBUSTIVEIS", "ALIMENTOS",     "ENGENHARIA"};
const char* const kFantasias[] = {"NORDESTE", "SERTAO",    "ITAPUA",   "BOA VISTA", "PIONEIRA", "ALIANCA",
                                  "POTIGUAR", "SAO JORGE", "PLANALTO", "CENTRAL",   "UNIAO",    "PROGRESSO"};

template <class T, std::size_t N>
const T& qualquer(Sorteio& s, const T (&v)[N])
{
    return v[std::size_t(s.inteiro(0, N - 1))];
}

// Whether a body of the year belongs to the unit.
bool ugUsada(const ModeloAno& m, const UgFixa& u)
{
    for (const Orgao& o : m.orgaos)
        if (o.ug == QLatin1String(u.ug))
            return true;
    return false;
}

QString digitos(Sorteio& s, int n)
{
    QString r;
    for (int i = 0; i < n; ++i)
        r += QChar(u'0' + int(s.inteiro(0, 9)));
    return r;
}

int dv(const QString& base, int pesoInicial, bool cnpj)
{
    int soma = 0;
    int peso = pesoInicial;
    for (QChar c : base) {
        soma += (c.unicode() - u'0') * peso;
        peso = cnpj ? (peso == 2 ? 9 : peso - 1) : peso - 1;
    }
    const int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}

QString gerarCpf(Sorteio& s)
{
    for (;;) {
        QString c = digitos(s, 9);
        c += QChar(u'0' + dv(c, 10, false));
        c += QChar(u'0' + dv(c, 11, false));
        if (ValidarCPF(c))
            return c;
    }
}

QString gerarCnpj(Sorteio& s)
{
    for (;;) {
        QString c = digitos(s, 8) + QStringLiteral("0001");
        c += QChar(u'0' + dv(c, 5, true));
        c += QChar(u'0' + dv(c, 6, true));
        if (ValidarCNPJ(c))
            return c;
    }
}

// A PIS/PASEP number: ten digits and the check digit of ValidarPIS.
QString gerarPis(Sorteio& s)
{
    static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    QString c = QStringLiteral("1") + digitos(s, 9);
    int soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += (c.at(i).unicode() - u'0') * pesos[i];
    const int resto = soma % 11;
    return c + QChar(u'0' + (resto > 1 ? 11 - resto : 0));
}

// The SEFIP worker category of service providers who are not employees
// (contribuinte individual) and the occupations (CBO families) of the
// people a city hires for services.
const char* const kCategoriaPrestador = "13";
struct CboFixo {
    const char* codigo;
    const char* descr;
};
const CboFixo kCbos[] = {
    {"07152", "TRABALHADORES DE ESTRUTURAS DE ALVENARIA"},
    {"05143", "TRABALHADORES NOS SERVICOS DE MANUTENCAO DE EDIFICACOES"},
    {"07823", "MOTORISTAS DE VEICULOS DE PEQUENO E MEDIO PORTE"},
    {"02231", "MEDICOS"},
    {"03222", "TECNICOS E AUXILIARES DE ENFERMAGEM"},
    {"02394", "PROGRAMADORES, AVALIADORES E ORIENTADORES DE ENSINO"},
    {"05132", "COZINHEIROS"},
    {"02625", "ATORES, DIRETORES DE ESPETACULOS E AFINS"},
};

// Service providers a small year needs at least, so that the SEFIP and
// DIRF files have workers to list.
constexpr int kPrestadoresMinimos = 24;

} // namespace

QString tipoAcao(const QString& acao)
{
    // Projects are numbered 1xxx, activities 2xxx and the special
    // operations (debt service, reserves) 0xxx.
    return acao.startsWith(u'1')   ? QStringLiteral("P")
           : acao.startsWith(u'0') ? QStringLiteral("E")
                                   : QStringLiteral("A");
}

int especialidadeDaFonte(const QString& fonte)
{
    static const QStringList um{QStringLiteral("111"), QStringLiteral("150")};
    static const QStringList dois{QStringLiteral("211"), QStringLiteral("250")};
    static const QStringList tres{QStringLiteral("112"), QStringLiteral("114"), QStringLiteral("118"),
                                  QStringLiteral("151")};
    return um.contains(fonte) ? 1 : dois.contains(fonte) ? 2 : tres.contains(fonte) ? 3 : 0;
}

void fixarValorLeiOrcamentaria(db::Database& banco, db::Transaction& t, int ano)
{
    banco.execute(QStringLiteral("update TBLEIS set VALOR = (select coalesce(sum(VL_LEIATUAL), 0) from TBLOADESPESAS "
                                 "where ANOLOA = :ano) where TIPO = :tipo"),
                  {{"ano", QString::number(ano)}, {"tipo", kTipoLeiLoa}}, &t);
}

QString mmaa(const QDate& d)
{
    return QStringLiteral("%1%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

bool diaUtil(const QDate& d)
{
    if (d.dayOfWeek() > 5)
        return false;
    static const int fixos[][2] = {{1, 1}, {21, 4}, {1, 5}, {7, 9}, {12, 10}, {2, 11}, {15, 11}, {25, 12}};
    for (const auto& [dia, mes] : fixos)
        if (d.day() == dia && d.month() == mes)
            return false;
    // Easter Sunday (anonymous Gregorian algorithm), two days after Good Friday.
    const int y = d.year(), a = y % 19, b = y / 100, c = y % 100, dd = b / 4, e = b % 4, f = (b + 8) / 25,
              g = (b - f + 1) / 3, h = (19 * a + b - dd - g + 15) % 30, i = c / 4, k = c % 4,
              l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451, mes = (h + l - 7 * m + 114) / 31,
              dia = (h + l - 7 * m + 114) % 31 + 1;
    return d != QDate(y, mes, dia).addDays(-2);
}

QDate proximoDiaUtil(QDate d, bool mesmoMes)
{
    const QDate inicio = d;
    while (!diaUtil(d))
        d = d.addDays(1);
    if (mesmoMes && d.month() != inicio.month())
        for (d = inicio; !diaUtil(d);)
            d = d.addDays(-1);
    return d;
}

std::uint64_t sementeDaEntidade(const ModeloAno& m)
{
    std::uint64_t semente = 0;
    for (QChar c : m.cnpjEntidade)
        semente = semente * 10 + std::uint64_t(c.unicode() - u'0');
    return semente;
}

QString leiOrcamentaria(int ano)
{
    return QStringLiteral("100/%1").arg(ano - 1);
}

QString ModeloAno::ugDoGrupo(int grupo) const
{
    for (const Orgao& o : orgaos)
        if (o.grupo == grupo)
            return o.ug;
    throw std::logic_error("ModeloAno::ugDoGrupo: grupo sem órgão");
}

int dotacaoDaAcao(const ModeloAno& m, int dotacao, const QString& natureza, const QString& fonte)
{
    const Dotacao& d = m.dotacoes[std::size_t(dotacao)];
    const QString& f = fonte.isEmpty() ? d.fonte : fonte;
    for (std::size_t i = 0; i < m.dotacoes.size(); ++i) {
        const Dotacao& x = m.dotacoes[i];
        if (x.orgao == d.orgao && x.funcao == d.funcao && x.subfuncao == d.subfuncao && x.programa == d.programa &&
            x.acao == d.acao && x.fonte == f && x.ndesp.startsWith(natureza))
            return int(i);
    }
    return -1;
}

int ModeloAno::grupoArrecadador(const QString& fonte) const
{
    if (fonte == u"001")
        return 2;
    for (const Dotacao& d : dotacoes)
        if (d.fonte == fonte)
            return orgaos[std::size_t(d.orgao)].grupo;
    return 2;
}

int ModeloAno::banco(int grupo, const QString& fonte) const
{
    const auto i = contaBanco.find({grupo, fonte});
    if (i == contaBanco.end())
        throw std::logic_error("ModeloAno::banco: grupo sem conta para a fonte");
    return i->second;
}

void montarCadastros(ModeloAno& m, Sorteio& s, const ParametrosGeracao& p, int credores)
{
    m.ano = p.ano;
    m.fiscal = p.receitasFiscais;
    m.cidade = p.cidadeCompleta;
    m.operador = gerarCpf(s);
    m.cnpjEntidade = gerarCnpj(s);
    QSet<QString> orgaosUsados;
    for (const OrgaoFixo& o : kOrgaos) {
        if (!p.cidadeCompleta && !o.pequeno)
            continue;
        m.orgaos.push_back({QString::fromLatin1(o.codigo), QString::fromLatin1(o.descr), QString::fromLatin1(o.ug),
                            o.grupo, QString::fromLatin1(o.poder), o.autarquia, o.incorporado});
        orgaosUsados.insert(QString::fromLatin1(o.codigo));
    }
    for (const NaturezaFixa& n : kNaturezas)
        m.naturezas.push_back(
            {QString::fromLatin1(n.codigo), QString::fromLatin1(n.descr), n.retencoes, n.medio, n.peso, n.folha});

    // Actions: the fixed ones, and in a whole city the further activities
    // and projects of every secretariat.
    auto acrescentar = [&](const QString& orgao, const QString& funcao, const QString& subfuncao,
                           const QString& programa, const QString& codigo, const QString& descr, const QString& fontes,
                           const QString& naturezas) {
        int indiceOrgao = 0;
        while (m.orgaos[std::size_t(indiceOrgao)].codigo != orgao)
            ++indiceOrgao;
        Acao a{indiceOrgao,
               funcao,
               subfuncao,
               programa,
               codigo,
               descr,
               QStringLiteral("%1").arg(m.acoes.size() + 1, 6, 10, QLatin1Char('0'))};
        m.acoes.push_back(a);
        for (const QString& token : fontes.split(u' ')) {
            QString fonte = token.section(u':', 0, 0);
            if (fonte == u"113")
                fonte = fonteComplementoFundeb(m.ano);
            // The VAAT complement to the FUNDEB began in 2021.
            if ((fonte == u"118" || fonte == u"119") && !(m.fiscal && m.ano >= 2021))
                continue;
            const QString daFonte = token.contains(u':') ? token.section(u':', 1) : naturezas;
            for (QChar letra : daFonte) {
                Dotacao d;
                d.orgao = indiceOrgao;
                d.funcao = funcao;
                d.subfuncao = subfuncao;
                d.programa = programa;
                d.acao = codigo;
                d.natureza = letra.unicode() - u'A';
                d.ndesp = m.naturezas[std::size_t(d.natureza)].codigo;
                d.fonte = fonte;
                d.controle = a.controle;
                d.sequencia = int(m.dotacoes.size()) + 1;
                m.dotacoes.push_back(d);
            }
        }
    };
    for (const AcaoFixa& a : kAcoes)
        if (orgaosUsados.contains(QString::fromLatin1(a.orgao)))
            acrescentar(QString::fromLatin1(a.orgao), QString::fromLatin1(a.funcao), QString::fromLatin1(a.subfuncao),
                        QString::fromLatin1(a.programa), QString::fromLatin1(a.acao), QString::fromLatin1(a.descr),
                        QString::fromLatin1(a.fontes), QString::fromLatin1(a.naturezas));
    if (p.cidadeCompleta) {
        // Each secretariat runs kAcoesPorOrgao more actions of its own
        // functions and sources: mostly activities, every fourth a project.
        int atividade = 2100, projeto = 1100;
        for (const AreaOrgao& area : kAreas) {
            const QStringList subfuncoes = QString::fromLatin1(area.subfuncoes).split(u' ');
            const QStringList fontes = QString::fromLatin1(area.fontes).split(u' ');
            for (int k = 0; k < kAcoesPorOrgao; ++k) {
                const bool projetoNovo = k % 4 == 3;
                const QString subfuncao = subfuncoes[k % subfuncoes.size()];
                const QString codigo = QString::number(projetoNovo ? ++projeto : ++atividade);
                const QString fonte = fontes[k % fontes.size()];
                // Two sources on every other action, for the bound resources.
                const QString fontesAcao =
                    k % 2 == 0 && fontes.size() > 1 ? fonte + u' ' + fontes[(k + 1) % fontes.size()] : fonte;
                QString naturezas = projetoNovo ? QStringLiteral("IJC") : QString();
                for (int n = 0; !projetoNovo && n < 6; ++n)
                    naturezas += QChar(kNaturezasAtividade[(k + n) % (sizeof kNaturezasAtividade - 1)]);
                acrescentar(QString::fromLatin1(area.orgao), QString::fromLatin1(area.funcao).left(2), subfuncao,
                            QString::fromLatin1(area.programa), codigo,
                            QStringLiteral("%1 %2 - %3")
                                .arg(projetoNovo ? QStringLiteral("PROJETO") : QStringLiteral("ATIVIDADE"), codigo,
                                     QString::fromLatin1(area.tema))
                                .left(50),
                            fontesAcao, naturezas);
            }
        }
    }

    for (const ReceitaFixa& r : kReceitas) {
        QString stn = QString::fromLatin1(r.stn);
        // The 2018 chart keeps the Union's complement to the FUNDEB among
        // the FUNDEB's transfers, where the education annex of that year reads it.
        if (m.ano == 2018 && stn.startsWith(QLatin1String(kComplementoFundeb)))
            stn = QString::fromLatin1(kComplementoFundeb2018) + stn.mid(8);
        QString fonte = QString::fromLatin1(r.fonte);
        if (stn.startsWith(QLatin1String(kComplementoFundeb)))
            fonte = fonteComplementoFundeb(m.ano);
        m.receitas.push_back({QString::fromLatin1(r.codigo), stn, QString::fromLatin1(r.descr), fonte, r.peso});
    }
    m.receitaISS = QStringLiteral("1114511100");
    m.receitaIRRF = QStringLiteral("1113031100");

    // Creditors: the city itself (payrolls) and people and firms.
    QSet<QString> docs{m.cnpjEntidade};
    m.credores.push_back({m.cnpjEntidade, QStringLiteral("FOLHA DE PAGAMENTO DOS SERVIDORES MUNICIPAIS"), true});
    m.credorEntidade = 0;
    while (int(m.credores.size()) < credores) {
        Credor c;
        c.pj = s.chance(700);
        if (c.pj) {
            c.doc = gerarCnpj(s);
            c.nome = QStringLiteral("%1 %2 LTDA")
                         .arg(QLatin1String(qualquer(s, kRamos)), QLatin1String(qualquer(s, kFantasias)));
        } else {
            c.doc = QStringLiteral("000") + gerarCpf(s);
            c.nome = QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(qualquer(s, kNomes)), QLatin1String(qualquer(s, kSobrenomes)),
                              QLatin1String(qualquer(s, kSobrenomes)));
        }
        if (docs.contains(c.doc))
            continue;
        docs.insert(c.doc);
        m.credores.push_back(c);
    }
    // Natural persons are service providers with their PIS/PASEP, drawn
    // apart so that the rest of the year keeps its numbers; a small year
    // gets a few more of them.
    Sorteio prestadores(p.semente * 1000003 + 17);
    int pessoas = 0;
    for (const Credor& c : m.credores)
        pessoas += c.pj ? 0 : 1;
    while (pessoas < kPrestadoresMinimos) {
        Credor c;
        c.pj = false;
        c.doc = QStringLiteral("000") + gerarCpf(prestadores);
        c.nome =
            QStringLiteral("%1 %2 %3")
                .arg(QLatin1String(qualquer(prestadores, kNomes)), QLatin1String(qualquer(prestadores, kSobrenomes)),
                     QLatin1String(qualquer(prestadores, kSobrenomes)));
        if (docs.contains(c.doc))
            continue;
        docs.insert(c.doc);
        m.credores.push_back(c);
        ++pessoas;
    }
    QSet<QString> pisUsados;
    for (Credor& c : m.credores) {
        if (c.pj)
            continue;
        do
            c.pis = gerarPis(prestadores);
        while (pisUsados.contains(c.pis));
        pisUsados.insert(c.pis);
        c.categoria = QString::fromLatin1(kCategoriaPrestador);
        c.cbo = QString::fromLatin1(qualquer(prestadores, kCbos).codigo);
    }

    // The units' CNPJs follow from the city's, in the units' order; each
    // unit is the creditor of its own payroll.
    {
        Sorteio cnpjs(sementeDaEntidade(m));
        bool primeira = true;
        for (const UgFixa& u : kUgs) {
            if (!ugUsada(m, u))
                continue;
            const QString cnpj = primeira ? m.cnpjEntidade : gerarCnpj(cnpjs);
            m.credorDaUg[QString::fromLatin1(u.ug)] =
                primeira ? m.credores[std::size_t(m.credorEntidade)]
                         : Credor{cnpj, QStringLiteral("FOLHA DE PAGAMENTO - ") + QString::fromLatin1(u.nome).left(50),
                                  true};
            primeira = false;
        }
    }

    montarPatrimonio(m, s, p);

    // Accounts: one bank account per work group and fonte its appropriations
    // use (group 2 also keeps the ordinary resources that group 1 and 3
    // receive by transfer), then the budget and retention accounts.
    int codigo = 100;
    std::set<std::pair<int, QString>> pares;
    for (const Dotacao& d : m.dotacoes)
        pares.insert({m.orgaos[std::size_t(d.orgao)].grupo, d.fonte});
    for (const Receita& r : m.receitas)
        pares.insert({m.grupoArrecadador(r.fonte), r.fonte});
    std::map<int, int> blocoIncorporado; // work group -> next account code of its block
    for (const Orgao& o : m.orgaos)
        if (o.incorporado)
            blocoIncorporado[o.grupo] = o.grupo * 10000 + 100;
    for (const auto& par : pares) {
        const auto b = blocoIncorporado.find(par.first);
        m.contaBanco[par] = b != blocoIncorporado.end() ? b->second++ : codigo++;
    }
    // One revenue account per revenue code, as the receipt form books them.
    for (std::size_t i = 0; i < m.receitas.size(); ++i)
        m.contaReceita[m.receitas[i].codigo] = 500 + int(i);
    m.contaEmpenhosAPagar = 600;
    m.contaRestos = 610;
    m.contaRestosPessoal = 611;
    if (m.fiscal)
        m.contaRestosAnterior = 612;
    m.contaResultadoAnterior = 206;
    m.contaDepositos = 700;
    m.contaISS = 701;
    m.contaIRRF = 702;
    m.contaINSS = 703;
    m.contaRPPS = 704;
    // The chamber, the health fund and the foundation receive their share
    // by transfer; an incorporated body's account lies in its own block.
    for (int grupo : {1, 3, 5}) {
        const auto b = blocoIncorporado.find(grupo);
        for (const Orgao& o : m.orgaos)
            if (o.grupo == grupo)
                m.contaRepasse[grupo] = {710 + grupo, b != blocoIncorporado.end() ? grupo * 10000 + 900 : 720 + grupo};
    }
}

QString subelementoDoEmpenho(const QString& ndesp, const QString& funcao, int nemp)
{
    struct Peso {
        const char* sub;
        int peso;
    };
    static const Peso k30[] = {{"016", 5}, {"007", 4}, {"001", 4}, {"021", 3}, {"039", 2}, {"099", 2}};
    static const Peso k30Saude[] = {{"009", 5}, {"036", 2}, {"016", 2}, {"021", 1}};
    static const Peso k36[] = {{"035", 5}, {"099", 3}, {"001", 2}};
    static const Peso k39[] = {{"043", 3}, {"047", 2}, {"078", 3}, {"017", 2}, {"090", 1}, {"099", 3}, {"001", 1}};
    const QString elemento = ndesp.mid(4, 2);
    auto sortear = [nemp](const auto& tabela) {
        int total = 0;
        for (const Peso& p : tabela)
            total += p.peso;
        // Knuth's multiplicative hash: neighbouring numbers spread over the table.
        int k = int((std::uint64_t(std::uint32_t(nemp)) * 2654435761ULL >> 16) % std::uint64_t(total));
        for (const Peso& p : tabela) {
            if (k < p.peso)
                return QString::fromLatin1(p.sub);
            k -= p.peso;
        }
        return QStringLiteral("001");
    };
    if (elemento == u"30")
        return funcao == u"10" ? sortear(k30Saude) : sortear(k30);
    if (elemento == u"36")
        return sortear(k36);
    if (elemento == u"39")
        return sortear(k39);
    return QStringLiteral("001");
}

QString subelementoStnDoEmpenho(db::Database& banco, const QString& ndesp, std::map<QString, QString>* cache)
{
    const QString natureza = ndesp.left(6);
    if (cache)
        if (auto i = cache->find(natureza); i != cache->end())
            return i->second;
    const QStringList lista = subelementosStn(banco, natureza);
    // The ordinary one where the nature has it (01: salaries, FGTS...; 99:
    // the others), so a monthly payroll is booked as pay, not as a 13th
    // salary or holidays.
    QString stn = lista.isEmpty()                        ? QStringLiteral("00")
                  : lista.contains(QStringLiteral("01")) ? QStringLiteral("01")
                  : lista.contains(QStringLiteral("99")) ? QStringLiteral("99")
                                                         : lista.first();
    if (natureza.mid(4, 2) == u"91") {
        static const QStringList semDivida{"05", "26", "27", "28", "29", "30", "31"};
        for (const QString& c : lista)
            if (semDivida.contains(c)) {
                stn = c;
                break;
            }
    }
    if (cache)
        (*cache)[natureza] = stn;
    return stn;
}

bool naturezaDePessoal(const QString& ndesp)
{
    static const QStringList pessoal{"319001", "319003", "319004", "319009", "319011", "319016", "319034", "339004"};
    return pessoal.contains(ndesp.left(6));
}

bool liquidacaoDeFolha(const QString& ndesp, const QString& subelemento)
{
    static const QStringList folha{"01", "03", "04", "05", "11", "16", "34"};
    const QString el = ndesp.mid(4, 2);
    return folha.contains(el) || (el == u"08" && subelemento != u"099");
}

DocumentoFiscal documentoFiscal(const QString& ndesp, const QString& subelemento, const QString& credor, bool pj,
                                const QDate& data, int numero)
{
    DocumentoFiscal d;
    const QString el = ndesp.mid(4, 2);
    if (liquidacaoDeFolha(ndesp, subelemento)) {
        d.tipo = 21; // FOLHA DE PAGAMENTO
        return d;
    }
    d.numero = QStringLiteral("%1").arg(numero % 1000000, 6, 10, QLatin1Char('0'));
    d.serie = QStringLiteral("1");
    if (el == u"30" || el == u"52") {
        if (subelemento == u"098") {
            d.tipo = 3; // CUPOM FISCAL
        } else {
            // The key of an NF-e: state (25, Paraíba), year and month of
            // issue, the issuer's CNPJ, model 55, series, number, kind of
            // issue, a code and its check digit.
            d.tipo = pj ? 2 : 1;
            const QString base = QStringLiteral("25") + data.toString(QStringLiteral("yyMM")) +
                                 credor.rightJustified(14, QLatin1Char('0')).left(14) + QStringLiteral("55001") +
                                 QStringLiteral("%1").arg(numero % 1000000, 9, 10, QLatin1Char('0')) +
                                 QStringLiteral("1") +
                                 QStringLiteral("%1").arg(numero % 100000000, 8, 10, QLatin1Char('0'));
            int soma = 0, peso = 2;
            for (int i = base.size() - 1; i >= 0; --i) {
                soma += (base[i].unicode() - u'0') * peso;
                peso = peso == 9 ? 2 : peso + 1;
            }
            const int dv = 11 - soma % 11;
            d.chave = base + QString::number(dv >= 10 ? 0 : dv);
        }
    } else if (el == u"39") {
        d.tipo = 11; // NFS-e
    } else if (el == u"36") {
        d.tipo = 20; // RPA
    } else if (el == u"13" || el == u"47") {
        d.tipo = 22; // GUIA DE RECOLHIMENTO DE TRIBUTOS E ENCARGOS
    } else {
        d.tipo = 38; // OUTROS
    }
    return d;
}

QString grupoFolhaLivre(db::Database& banco, db::Transaction& t, const QString& ug, const QString& mmaa,
                        ResumoGeracao& r)
{
    const db::Params p{{QStringLiteral("ug"), ug}, {QStringLiteral("mmaa"), mmaa}};
    // The month's groups in use read once (a large year's month holds thousands of liquidations), then the
    // unit's few groups in the window's order.
    QSet<QString> usados;
    db::Query q(banco, &t);
    q.setSql(QStringLiteral(R"(
select distinct l.GRUPOFOLHA from TBLIQUIDACAO l
 where l.MMAA = :mmaa and l.GRUPOFOLHA is not null
   and l.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug))"));
    q.bind(p);
    q.open();
    for (; !q.eof(); q.next())
        usados.insert(q.field(0).asString().trimmed());
    q.setSql(
        QStringLiteral("select CODIGO from TBGRUPOFOLHA where UND_GESTORA = :ug order by char_length(CODIGO), CODIGO"));
    q.bind(QStringLiteral("ug"), ug);
    q.open();
    for (; !q.eof(); q.next())
        if (const QString codigo = q.field(0).asString().trimmed(); !usados.contains(codigo))
            return codigo;
    const QString codigo = QString::number(
        banco.value(QStringLiteral("select count(*) from TBGRUPOFOLHA where UND_GESTORA = :ug"), {{"ug", ug}}, &t)
            .asInteger() +
        1);
    banco.execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) "
                                 "values (:codigo, :descricao, :ug, :mmaa)"),
                  {{"codigo", codigo},
                   {"descricao", QStringLiteral("FOLHA DE PAGAMENTO - GRUPO %1").arg(codigo)},
                   {"ug", ug},
                   {"mmaa", mmaa}},
                  &t);
    r.linhasPorTabela[QStringLiteral("TBGRUPOFOLHA")] += 1;
    r.linhas += 1;
    return codigo;
}

Currency saldoDaFicha(db::Database& banco, db::Transaction& t, const QString& orgao, const QString& funcao,
                      const QString& subfuncao, const QString& programa, const QString& acao, const QString& ndesp,
                      const QString& fonte, const QDate& data)
{
    return SaldoDotacao(banco, orgao, funcao, subfuncao, programa, acao, ndesp, fonte, mmaa(data),
                        data.toString(QStringLiteral("dd/MM/yyyy")), &t);
}

int gravarLiquidacaoNova(db::Database& banco, db::Transaction& t, const db::Params& p, ResumoGeracao& r)
{
    auto param = [&](const char* nome) {
        for (const auto& [n, v] : p)
            if (n == QLatin1String(nome))
                return v;
        return db::Value();
    };
    db::Query e(banco, &t);
    e.setSql(QStringLiteral(R"(
select e.NDESP, e.SUBELEMENTO, e.FORNECEDOR, coalesce(f.TIPOCREDOR, '2'), o.UND_GESTORA
  from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where e.NEMP = :nemp)"));
    e.bind(QStringLiteral("nemp"), param("nemp"));
    e.open();
    if (e.isEmpty())
        return 0;
    const QString ndesp = e.field(0).asString().trimmed(), subelemento = e.field(1).asString().trimmed();
    const QDate data = param("data").asDate();
    const DocumentoFiscal doc =
        documentoFiscal(ndesp, subelemento, e.field(2).asString().trimmed(), e.field(3).asString().trimmed() != u"1",
                        data, int(param("nemp").asInteger() % 1000000));
    const QString grupo =
        liquidacaoDeFolha(ndesp, subelemento)
            ? grupoFolhaLivre(banco, t, e.field(4).asString().trimmed(), param("mmaa").asString().trimmed(), r)
            : QString();
    const bool nota = !doc.numero.isEmpty();
    db::Params q = p;
    q.emplace_back(QStringLiteral("tiponf"), doc.tipo);
    q.emplace_back(QStringLiteral("grupo"), grupo.isEmpty() ? db::Value() : db::Value(grupo));
    q.emplace_back(QStringLiteral("numeronf"), nota ? db::Value(doc.numero) : db::Value());
    q.emplace_back(QStringLiteral("serienf"), nota ? db::Value(doc.serie) : db::Value());
    q.emplace_back(QStringLiteral("datanf"), nota ? db::Value(data) : db::Value());
    q.emplace_back(QStringLiteral("valornf"), nota ? param("valor") : db::Value());
    q.emplace_back(QStringLiteral("chave"), doc.chave.isEmpty() ? db::Value() : db::Value(doc.chave));
    return banco.execute(QStringLiteral(R"(
insert into TBLIQUIDACAO (CODIGO, EMPENHO, ANO, DATA, VALOR, ORGAO, MMAA, DATACAD, OPERADOR, PARCELA, TIPO_NF,
                          GRUPOFOLHA, NUMERONF, SERIENF, DATANF, VALOR_NF, CHAVE_NFE)
select coalesce(max(CODIGO), 0) + 1, cast(:nemp as integer), cast(:ano as varchar(4)), cast(:data as date),
       cast(:valor as numeric(15,2)), cast(:orgao as char(5)), cast(:mmaa as varchar(6)), cast(:data as date),
       cast(:operador as varchar(11)), 1, cast(:tiponf as integer), cast(:grupo as varchar(10)),
       cast(:numeronf as varchar(15)), cast(:serienf as varchar(12)), cast(:datanf as date),
       cast(:valornf as numeric(18,2)), cast(:chave as varchar(44))
  from TBLIQUIDACAO)"),
                         q, &t);
}

void gravarCadastros(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r)
{
    const QDate cadastro(m.ano, 1, 2);
    const QString inicio = QStringLiteral("01%1").arg(m.ano);
    auto conta = [&](Insercao& i) {
        r.linhasPorTabela[i.tabela()] += 1;
        ++r.linhas;
    };

    Insercao empresa(banco, t, QStringLiteral("TBEMPRESA"),
                     {"CNPJ",     "RAZSOC",        "UND_GESTORA", "NOMERESUMIDO", "CIDADE",       "UF",
                      "GESTOR",   "CONTADOR",      "CRC",         "MSC_PO",       "CODMUNICIPIO", "CPF_GESTOR",
                      "NOMERESP", "CPFRESP",       "RUA",         "NUMERO",       "BAIRRO",       "CEP",
                      "RUARESP",  "NUMERORESP",    "BAIRRORESP",  "CIDADERESP",   "CEPRESP",      "UFRESP",
                      "CNPJRESP", "RAZSOCIALRESP", "ALICSAT",     "FPAS",         "CODATIVIDADE", "OPSIMPLES",
                      "DDD",      "TELCONTATO"});
    const std::uint64_t semente = sementeDaEntidade(m);
    // The managers', the DIRF responsible's and the ordering officers' CPFs
    // from a draw of their own, so that the rest of the year stays as it was.
    Sorteio cpfs(semente ^ 0xC0F6E57011ULL);
    std::map<QString, QString> cpfGestor;
    for (const UgFixa& u : kUgs) {
        if (!ugUsada(m, u))
            continue;
        const QString cnpj = m.credorDaUg.at(QString::fromLatin1(u.ug)).doc;
        // What the SEFIP file declares the unit with besides its address: it
        // delivers its own file (CNPJRESP), the RAT of public administration
        // (CNAE 8411-6/00) is 2 % and its FPAS 582 (the new year's TFPAS row
        // "58"); no Simples; the town hall's telephone.
        empresa.gravar({cnpj,
                        QString::fromLatin1(u.nome).left(40),
                        QString::fromLatin1(u.ug),
                        QString::fromLatin1(u.nome).left(40),
                        QStringLiteral("SAO BENTO DO ORIENTE"),
                        QStringLiteral("PB"),
                        QStringLiteral("GESTOR MUNICIPAL"),
                        QStringLiteral("CONTADOR RESPONSAVEL"),
                        QStringLiteral("PB-012345/O"),
                        QString::fromLatin1(u.poder),
                        kCodigoMunicipio,
                        cpfGestor[QString::fromLatin1(u.ug)] = gerarCpf(cpfs),
                        QStringLiteral("CONTADOR RESPONSAVEL"),
                        gerarCpf(cpfs),
                        QString::fromLatin1(u.rua),
                        QString::fromLatin1(u.numero),
                        QStringLiteral("CENTRO"),
                        kCepMunicipio,
                        QString::fromLatin1(u.rua),
                        QString::fromLatin1(u.numero),
                        QStringLiteral("CENTRO"),
                        QStringLiteral("SAO BENTO DO ORIENTE"),
                        kCepMunicipio,
                        QStringLiteral("PB"),
                        cnpj,
                        QString::fromLatin1(u.nome).left(40),
                        Currency::fromUnits(2),
                        QStringLiteral("58"),
                        QStringLiteral("8411600"),
                        QStringLiteral("1"),
                        QStringLiteral("83"),
                        QStringLiteral("33211000")});
        conta(empresa);
    }

    Insercao orgao(banco, t, QStringLiteral("TBORGAO"),
                   {"CODIGO", "DESCR", "PODER", "GRUPO_CONT", "AUTARQUIA", "INCORPORADO", "UND_GESTORA", "DATACAD",
                    "OPERADOR", "RESPONSAVEL", "CPF", "ORDENADOR"});
    for (const Orgao& o : m.orgaos) {
        // The health fund and the pension institute order their own
        // expense; the other bodies' officers sign under the unit's manager.
        const bool ordenador = o.ug == u"301001" || o.ug == u"401001";
        orgao.gravar({o.codigo, o.descr, o.poder, o.grupo, o.autarquia ? "S" : "N", o.incorporado ? "S" : "N", o.ug,
                      cadastro, m.operador, QStringLiteral("SECRETARIO DE ") + o.descr.left(36), gerarCpf(cpfs),
                      ordenador ? "S" : "N"});
        conta(orgao);
    }

    // Classification rows the appropriations use, each once. A new year
    // already holds the federal functions, subfunctions and natures: the
    // codes it has keep their federal text, the others are added.
    auto seFalta = [&](const QString& sql, const db::Params& p, const QString& tabela) {
        const int n = banco.execute(sql, p, &t);
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };
    const QString kSqlFuncao = QStringLiteral(
        "insert into TBFUNCAO (CODIGO, DESCR) select cast(:codigo as char(2)), cast(:descr as varchar(52)) "
        "from RDB$DATABASE where not exists (select 1 from TBFUNCAO where CODIGO = :codigo)");
    const QString kSqlSubfuncao = QStringLiteral(
        "insert into TBSUBFUNCAO (CODIGO, DESCR) select cast(:codigo as char(3)), cast(:descr as varchar(50)) "
        "from RDB$DATABASE where not exists (select 1 from TBSUBFUNCAO where CODIGO = :codigo)");
    const QString kSqlNdesp = QStringLiteral(
        "insert into TBNDESP (CODIGO, DESCR, ACEITA) select cast(:codigo as char(10)), cast(:descr as varchar(50)), "
        "'S' from RDB$DATABASE where not exists (select 1 from TBNDESP where CODIGO = :codigo)");
    Insercao programa(banco, t, QStringLiteral("TBPROGRAMA"), {"CODIGO", "DESCR", "TIPO"});
    Insercao acao(banco, t, QStringLiteral("TBACAO"),
                  {"CODIGO", "TIPO", "DESCR", "PRODUTO", "MEDIDA", "DESCRICAOMETA", "DATACAD", "OPERADOR"});
    QSet<QString> feitos;
    auto umaVez = [&](const QString& chave) {
        if (feitos.contains(chave))
            return false;
        feitos.insert(chave);
        return true;
    };
    for (const Acao& a : m.acoes) {
        if (umaVez(QStringLiteral("F") + a.funcao))
            seFalta(kSqlFuncao, {{"codigo", a.funcao}, {"descr", QStringLiteral("FUNCAO ") + a.funcao}},
                    QStringLiteral("TBFUNCAO"));
        if (umaVez(QStringLiteral("S") + a.subfuncao))
            seFalta(kSqlSubfuncao, {{"codigo", a.subfuncao}, {"descr", QStringLiteral("SUBFUNCAO ") + a.subfuncao}},
                    QStringLiteral("TBSUBFUNCAO"));
        if (umaVez(QStringLiteral("P") + a.programa)) {
            programa.gravar({a.programa, QStringLiteral("PROGRAMA ") + a.programa, 1});
            conta(programa);
        }
        if (umaVez(QStringLiteral("A") + a.acao)) {
            const QString tipo = tipoAcao(a.acao);
            acao.gravar({a.acao, tipo, a.descr, tipo == u"P" ? "1" : "2",
                         tipo == u"P" ? QStringLiteral("UNIDADE") : QStringLiteral("PERCENTUAL"),
                         QStringLiteral("META FISICA DE ") + a.descr, cadastro, m.operador});
            conta(acao);
        }
    }
    for (const Natureza& n : m.naturezas)
        seFalta(kSqlNdesp, {{"codigo", n.codigo}, {"descr", n.descr.left(50)}}, QStringLiteral("TBNDESP"));

    // Sources the model lacks (the reference rows hold only some codes).
    for (const FonteFixa& f : kFontes) {
        const int n = banco.execute(
            QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) select cast(:codigo as char(3)), "
                           "cast(:descr as char(100)), 'S', 2 from RDB$DATABASE "
                           "where not exists (select 1 from TBFONTE where CODIGO = :codigo and VERSAO = 2)"),
            {{"codigo", QString::fromLatin1(f.codigo)}, {"descr", QString::fromLatin1(f.descr)}}, &t);
        r.linhasPorTabela[QStringLiteral("TBFONTE")] += n;
        r.linhas += n;
    }

    for (const Receita& rc : m.receitas)
        cadastrarReceita(banco, t, m.ano, rc.codigo, rc.stn, rc.descr, r);

    gravarContas(m, banco, t, r);

    // The worker categories and occupations the providers name, as the
    // creditor form picks them from these lists.
    const QString kSqlCategoria = QStringLiteral(
        "insert into TBCATEGORIA_TRAB (CODIGO, DESCRICAO) select cast(:codigo as varchar(2)), "
        "cast(:descr as varchar(150)) from RDB$DATABASE where not exists (select 1 from TBCATEGORIA_TRAB where "
        "CODIGO = :codigo)");
    seFalta(kSqlCategoria,
            {{"codigo", QString::fromLatin1(kCategoriaPrestador)},
             {"descr", QStringLiteral("CONTRIBUINTE INDIVIDUAL - TRABALHADOR AUTONOMO OU A ESTE EQUIPARADO")}},
            QStringLiteral("TBCATEGORIA_TRAB"));
    for (const CboFixo& c : kCbos)
        seFalta(QStringLiteral("insert into TBCBOSEFIP (CODIGO, DESCRICAO) select cast(:codigo as varchar(5)), "
                               "cast(:descr as varchar(200)) from RDB$DATABASE where not exists (select 1 from "
                               "TBCBOSEFIP where CODIGO = :codigo)"),
                {{"codigo", QString::fromLatin1(c.codigo)}, {"descr", QString::fromLatin1(c.descr)}},
                QStringLiteral("TBCBOSEFIP"));

    Insercao fornec(banco, t, QStringLiteral("TBFORNEC"),
                    {"CODIGO", "NOME", "CIDADE", "UF", "TIPOCREDOR", "MMAA", "DATACAD", "CPFCNPJ", "OPERADOR",
                     "PISPASEP", "CATEGORIA", "CBO"});
    int codigo = 1;
    auto ouNulo = [](const QString& v) { return v.isEmpty() ? db::Value() : db::Value(v); };
    std::vector<const Credor*> registrados;
    for (const Credor& c : m.credores)
        registrados.push_back(&c);
    for (const auto& [ug, c] : m.credorDaUg)
        if (c.doc != m.cnpjEntidade)
            registrados.push_back(&c);
    for (const Credor* c : registrados) {
        fornec.gravar({codigo++, c->nome, QStringLiteral("SAO BENTO DO ORIENTE"), "PB", c->pj ? "2" : "1", inicio,
                       cadastro, c->doc, m.operador, ouNulo(c->pis), ouNulo(c->categoria), ouNulo(c->cbo)});
        conta(fornec);
    }

    // The kind of service the commitments name ("Tipo de Serviço*"): a new
    // year has none, and the commitment's save refuses one not registered.
    Insercao servico(banco, t, QStringLiteral("TBTPSERVICODESP"), {"CODIGO", "DESCRICAO", "DATACAD", "OPERADOR"});
    servico.gravar({kTipoServicoGerado, QStringLiteral("SERVICOS E FORNECIMENTOS EM GERAL"), cadastro, m.operador});
    conta(servico);

    // The budget law (its value, the budget, is set once the budget is
    // written), the LDO and the multi-year plan that precede it.
    Insercao leis(banco, t, QStringLiteral("TBLEIS"),
                  {"NUMERO", "DATA", "TIPO", "DESCRICAO", "DATACAD", "PERCENTUAL", "OPERADOR", "DECRETO"});
    leis.gravar({leiOrcamentaria(m.ano), QDate(m.ano - 1, 12, 15), kTipoLeiLoa,
                 QStringLiteral("LEI ORCAMENTARIA ANUAL DO EXERCICIO DE %1").arg(m.ano), cadastro,
                 Currency::fromUnits(30), m.operador, "N"});
    conta(leis);
    leis.gravar({QStringLiteral("060/%1").arg(m.ano - 1), QDate(m.ano - 1, 7, 10), kTipoLeiLdo,
                 QStringLiteral("LEI DE DIRETRIZES ORCAMENTARIAS PARA %1").arg(m.ano), cadastro, db::Value(),
                 m.operador, "N"});
    conta(leis);
    const int inicioPpa = m.ano - ((m.ano - 2018) % 4 + 4) % 4;
    leis.gravar({QStringLiteral("080/%1").arg(inicioPpa - 1), QDate(inicioPpa - 1, 11, 20), kTipoLeiPpa,
                 QStringLiteral("PLANO PLURIANUAL %1-%2").arg(inicioPpa).arg(inicioPpa + 3), cadastro, db::Value(),
                 m.operador, "N"});
    conta(leis);

    gravarPatrimonio(m, banco, t, r);
}

} // namespace tavrin::gerador
